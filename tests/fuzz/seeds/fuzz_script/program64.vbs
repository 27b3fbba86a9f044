Sub Main
Site.Title = "x"
End Sub
Main
