Class Box
  Private m_item
  Public Default Property Get Item
    Set Item = m_item
  End Property
  Public Property Set Item(value)
    Set m_item = value
  End Property
End Class
Set b = New Box
Set b.Item = Site
Site.Title = b.Item.Title
