d = #1/2/2003#
Site.Title = d, Year(d), DateAdd("d", 30, d)
