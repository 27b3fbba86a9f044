Site.Title = Site.Titel
