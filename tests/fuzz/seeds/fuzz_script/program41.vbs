On Error Resume Next
Err.Raise 1000, "MySource", "My text"
Site.Title = Err.Number, Err.Source, Err.Description
Err.Raise 5
Site.Title = Err.Number, Err.Description
