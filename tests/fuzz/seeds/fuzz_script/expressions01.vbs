x = "a" & 1 + 2
x = "10" < "9"
x = 10 < 9
x = "10" + 5
x = "10" + "5"
x = "10" & 5
x = "abc" + 1
x = Empty = 0
x = Empty = ""
x = Empty + 1
x = TypeName(Empty + Empty)
x = Empty & "x"
x = Null + 1
x = Null & "x"
x = Null = Null
x = Null = 1
x = IsNull(Null + 1)
x = Null And False
x = Null And True
x = Null Or True
x = Null Or False
x = Not Null
x = True + True
x = True = -1
x = CBool("True")
x = CBool("false")
x = CBool("yes")
x = CBool(2)
x = 1 = "1"
x = "1" > 1
x = "abc" = "ABC"
x = "abc" < "abd"
x = TypeName(#1/2/2003# - 1)
x = Nothing Is Nothing
x = 1 Is 1
x = True And False
x = True Or False
x = True Xor True
x = True Eqv False
x = False Imp True
