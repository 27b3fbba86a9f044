a = Array(Array(1, 2), Array(3, 4))
Site.Title = a(1)(0)
