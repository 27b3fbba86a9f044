i = 0
While i < 4
  i = i + 2
Wend
Site.Title = i
