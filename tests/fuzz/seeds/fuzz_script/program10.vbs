n = 3
If n > 2 Then Site.Title = "big" : Site.Title = "really" Else Site.Title = "small"
If n > 5 Then Site.Title = "huge" Else Site.Title = "not huge" : Site.Title = "done"
If n = 3 Then Site.Title = "three"
