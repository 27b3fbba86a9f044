Option Explicit
Site.Title = c
