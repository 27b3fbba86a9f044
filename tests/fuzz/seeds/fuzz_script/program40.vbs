Sub Fails
  Site.Title = "in"
  x = 1 / 0
  Site.Title = "not reached"
End Sub
On Error Resume Next
Fails
Site.Title = "after", Err.Number
