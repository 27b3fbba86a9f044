If True Then
  Site.Title = 1
