Class Counter
  Public Count
  Public Sub Add(n)
    Count = Count + n
    Me.Touch
  End Sub
  Public Sub Touch
    Site.Title = "touched " & Count
  End Sub
End Class
Set c = New Counter
c.Add 2
c.Add 3
