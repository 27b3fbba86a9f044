Sub Inner
  Dim a
  a = "x" * 2
End Sub
Inner
