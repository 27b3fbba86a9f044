Dim a(2)
a(0) = "x" : a(1) = "y" : a(2) = "z"
For Each v In a
  Site.Title = v
Next
' A declared variable hides a global member of the same name.
Dim item
For Each item In Array(1, 2)
  Site.Title = item
Next
