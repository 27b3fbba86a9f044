# with "!number line:column" (the position of the failing statement, or of a syntax error).


