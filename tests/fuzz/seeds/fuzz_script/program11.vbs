If Null Then Site.Title = "then" Else Site.Title = "else"
