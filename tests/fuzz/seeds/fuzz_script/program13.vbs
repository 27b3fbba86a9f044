For i = 1 To 10 Step 3
  Site.Title = i
Next
For i = 5 To 1 Step -2
  Site.Title = i
Next
For i = 1 To 100
  If i = 3 Then Exit For
Next
Site.Title = i
For i = 3 To 1
  Site.Title = "never"
Next
Site.Title = i
