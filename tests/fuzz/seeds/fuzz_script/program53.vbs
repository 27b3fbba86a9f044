On Error Resume Next
While True
  x = x + 1
Wend
Site.Title = "not reached"
