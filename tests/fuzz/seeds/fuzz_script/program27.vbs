Dim a()
ReDim a(2)
a(0) = 1 : a(1) = 2 : a(2) = 3
ReDim Preserve a(4)
Site.Title = UBound(a), a(1), IsEmpty(a(4))
ReDim a(1)
Site.Title = IsEmpty(a(0))
Dim m(2, 3)
m(2, 3) = "corner"
Site.Title = UBound(m, 1), UBound(m, 2), m(2, 3)
Erase a
Site.Title = UBound(a)
