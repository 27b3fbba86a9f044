a = Array(1, 2)
b = a
b(0) = 99
Site.Title = a(0), b(0)
