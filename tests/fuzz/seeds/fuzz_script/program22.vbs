Site.Title = Twice(4)
Function Twice(x)
  Twice = x * 2
End Function
