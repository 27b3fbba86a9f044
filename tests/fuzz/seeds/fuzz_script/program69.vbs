parts = Split("one two three four", " ", 3)
Site.Title = UBound(parts), parts(2)
