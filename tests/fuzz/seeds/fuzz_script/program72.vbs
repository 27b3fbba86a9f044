Class T
  Public V
  Sub Class_Initialize
    V = "init"
  End Sub
End Class
Set a = New T
Set b = New T
a.V = "changed"
Site.Title = a.V, b.V
