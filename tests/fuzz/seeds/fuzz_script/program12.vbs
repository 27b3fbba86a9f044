For Each v In Array(1, 2, 5, "a")
  Select Case v
    Case 1
      Site.Title = "one"
    Case 2, 3
      Site.Title = "two or three"
    Case "a"
      Site.Title = "letter"
    Case Else
      Site.Title = "other"
  End Select
Next
