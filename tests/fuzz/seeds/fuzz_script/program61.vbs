' a comment
Rem another comment
x = 1 + _
    2 ' trailing comment
Site.Title = x
