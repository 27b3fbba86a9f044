Class C
  Private secret
  Private Function Hidden
    Hidden = 1
  End Function
End Class
Set obj = New C
Site.Title = obj.Hidden
