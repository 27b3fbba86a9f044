Function F(x)
  F = Eval("x * 2")
End Function
Site.Title = F(21)
