Dim a, b
a = 1 : b = a + 1
Site.Title = a, b
