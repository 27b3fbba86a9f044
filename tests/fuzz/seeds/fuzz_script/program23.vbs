Sub Inc(ByRef a, ByVal b)
  a = a + 1
  b = b + 1
End Sub
Sub IncDefault(a)
  a = a + 10
End Sub
x = 1 : y = 1
Inc x, y
Site.Title = x, y
IncDefault x
Site.Title = x
IncDefault (x)
Site.Title = x
