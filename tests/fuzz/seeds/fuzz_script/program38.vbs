Site.Title = Site.Fail
