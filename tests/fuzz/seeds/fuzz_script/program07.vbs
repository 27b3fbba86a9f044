Const Pi = 3.14, Name = "x"
Site.Title = Pi, Name
