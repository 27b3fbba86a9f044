Dim g
g = "global"
Sub S
  Dim g
  g = "local"
  h = "implicit local"
End Sub
S
Site.Title = g, IsEmpty(h)
