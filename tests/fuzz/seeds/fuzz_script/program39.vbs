On Error Resume Next
x = 1 / 0
Site.Title = Err.Number, Err.Description
Err.Clear
Site.Title = Err.Number
y = CLng("abc")
Site.Title = Err.Number
On Error GoTo 0
Site.Title = Err.Number
