ReDim a(1, 1)
a(1, 1) = "x"
ReDim Preserve a(1, 3)
Site.Title = a(1, 1), UBound(a, 2)
