Site.Title = "before"
Err.Raise 9
