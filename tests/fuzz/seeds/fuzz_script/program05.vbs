Option Explicit
Dim a
a = 1
b = 2
Site.Title = "not reached"
