Dim nLocale
nLocale = SetLocale(1033)
Site.Title = FormatNumber(1234.5, 1)
SetLocale(nLocale)
Site.Title = GetLocale()
