Call Site.Add(1, 2)
Site.Title = "ok"
