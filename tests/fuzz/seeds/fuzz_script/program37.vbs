Site.Title = "New"
Site.Param(1) = "changed"
Site.Title = Title, Site.Param(1)
Title = "Global"
Site.Title = Site.Title
