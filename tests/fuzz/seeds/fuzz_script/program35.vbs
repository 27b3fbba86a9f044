Set x = Nothing
Site.Title = x.Title
