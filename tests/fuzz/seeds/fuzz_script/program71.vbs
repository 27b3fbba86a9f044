Function Nothing1()
End Function
Site.Title = IsEmpty(Nothing1())
