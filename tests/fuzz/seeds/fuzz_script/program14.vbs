For x = 0 To 1 Step 0.25
  Site.Title = x
Next
