Function Swap(a, b)
  Dim t
  t = a : a = b : b = t
  Swap = True
End Function
x = 1 : y = 2
If Swap(x, y) Then Site.Title = x, y
