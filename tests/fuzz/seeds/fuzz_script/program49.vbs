Set d = CreateObject("Scripting.Dictionary")
d.Add "a", 1
d("b") = 2
d.Item("a") = 10
Site.Title = d.Count, d("a"), d.Exists("b"), d.Exists("z")
d.Remove "a"
Site.Title = Join(d.Keys, ","), d.Items()(0)
d.Add "b", 3
