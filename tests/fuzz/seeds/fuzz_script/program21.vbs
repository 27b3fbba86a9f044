Function Fact(n)
  If n <= 1 Then
    Fact = 1
    Exit Function
  End If
  Fact = n * Fact(n - 1)
End Function
Sub Show(x)
  Site.Title = "value " & x
End Sub
Show Fact(5)
Call Show(Fact(3))
