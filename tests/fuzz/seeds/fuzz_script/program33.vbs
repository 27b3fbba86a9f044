Set d = CreateObject("Scripting.Dictionary")
Site.Title = IsObject(d), d Is Nothing
Set d = Nothing
Site.Title = d Is Nothing
