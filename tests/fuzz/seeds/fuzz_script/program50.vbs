Set d = CreateObject("Scripting.Dictionary")
d.CompareMode = 1
d.Add "Key", 1
Site.Title = d.Exists("KEY")
