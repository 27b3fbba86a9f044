For Each p In Site.People
  Site.Title = p
Next
Set d = CreateObject("Scripting.Dictionary")
d.Add "k1", 1
d.Add "k2", 2
For Each k In d
  Site.Title = k, d(k)
Next
