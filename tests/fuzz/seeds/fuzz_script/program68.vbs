a = Array(1)
If a = 1 Then Site.Title = "x"
