i = 0
Do While i < 3
  i = i + 1
Loop
Site.Title = i
Do Until i = 0
  i = i - 1
Loop
Site.Title = i
Do
  i = i + 1
Loop While i < 5
Site.Title = i
Do
  i = i + 1
Loop Until i >= 7
Site.Title = i
Do
  i = i + 1
  If i = 10 Then Exit Do
Loop
Site.Title = i
