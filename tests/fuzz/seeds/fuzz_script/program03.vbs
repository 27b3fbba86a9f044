Dim Total
TOTAL = 5
print total
