For i = 1 To 2
  For j = 1 To 2
    Site.Title = i & "," & j
  Next
Next
