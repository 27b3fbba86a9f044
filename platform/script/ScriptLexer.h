#pragma once

#include "platform/script/ScriptError.h"
#include "platform/script/ScriptVariant.h"

#include <string>
#include <string_view>

enum class TokenKind : uint8_t {
    End,      // end of the text
    NewLine,  // end of a statement: a line break or ':'
    Name,     // an identifier or keyword; `lower` holds it in lower case
    Literal,  // a number, string or date literal; `value` holds it
    Operator, // punctuation: + - * / \ ^ & = <> < > <= >= ( ) , .
};

struct ScriptToken {
    TokenKind kind = TokenKind::End;
    std::string text;  // as written (operators: the operator)
    std::string lower; // names in lower case
    ScriptVariant value;
    ScriptPosition position;
    bool spaceBefore = false; // whitespace right before the token (tells `a.b` from `a .b`)
};

// Splits script text into tokens, one at a time. Comments (' and Rem) and line continuations
// (" _" at the end of a line) are skipped. Throws ScriptCompileError on bad input.
class ScriptLexer {
public:
    explicit ScriptLexer(std::string_view text);

    ScriptToken Next();

private:
    char Peek(std::size_t ahead = 0) const;
    void Advance(std::size_t count = 1);
    bool SkipBlanks(); // returns whether anything was skipped
    void SkipComment();
    ScriptToken MakeNumber(ScriptToken token);
    ScriptToken MakeString(ScriptToken token);
    ScriptToken MakeDate(ScriptToken token);
    [[noreturn]] void Fail(int32_t number) const;

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
    int m_column = 1;
    bool m_lineStart = true; // no token yet on this statement (Rem is a comment only here)
};
