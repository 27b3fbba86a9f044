Sub Test(n)
  If n < 0 Then
    Site.Title = "negative"
  ElseIf n = 0 Then
    Site.Title = "zero"
  Else
    Site.Title = "positive"
  End If
End Sub
Test -1 : Test 0 : Test 5
