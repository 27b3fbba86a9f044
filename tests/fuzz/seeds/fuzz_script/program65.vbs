Site.Title = Title & "|" & Site.Title
