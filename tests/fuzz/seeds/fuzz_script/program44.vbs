Class Person
  Public Name
  Private m_age
  Private Sub Class_Initialize
    m_age = 0
  End Sub
  Public Property Get Age
    Age = m_age
  End Property
  Public Property Let Age(value)
    If value < 0 Then Err.Raise 5
    m_age = value
  End Property
  Public Function Describe()
    Describe = Name & " (" & Age & ")"
  End Function
End Class
Set p = New Person
p.Name = "Ann"
p.Age = 42
Site.Title = p.Describe(), TypeName(p)
Site.Title = p.Age + 1
