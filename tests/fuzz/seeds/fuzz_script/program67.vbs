s = ""
For i = 1 To 5
  s = s & i
Next
Site.Title = s, Len(s)
