With Site
  Site.Title = .Title
  .Title = "Other"
End With
Site.Title = Site.Title
