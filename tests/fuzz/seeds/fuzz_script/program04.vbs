x = 3
Site.Title = x * 2
