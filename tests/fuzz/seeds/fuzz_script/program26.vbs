Site.Title = "a"
Undefined 1
