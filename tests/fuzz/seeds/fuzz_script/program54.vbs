Function R(n)
  R = R(n + 1)
End Function
Site.Title = R(1)
