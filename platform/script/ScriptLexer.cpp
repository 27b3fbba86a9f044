#include "platform/script/ScriptLexer.h"

#include <cmath>
#include <cstdlib>

namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsNameChar(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_';
}

ScriptVariant IntegerLiteral(double value) {
    if (value >= -32768 && value <= 32767)
        return ScriptVariant::Integer(static_cast<int16_t>(value));
    if (value >= -2147483648.0 && value <= 2147483647.0)
        return ScriptVariant(static_cast<int32_t>(value));
    return ScriptVariant(value);
}

} // namespace

ScriptLexer::ScriptLexer(std::string_view text) : m_text(text) {
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
        m_pos = 3; // a byte-order mark left by an editor
}

char ScriptLexer::Peek(std::size_t ahead) const {
    return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0';
}

void ScriptLexer::Advance(std::size_t count) {
    for (std::size_t i = 0; i < count && m_pos < m_text.size(); ++i) {
        char c = m_text[m_pos++];
        if (c == '\n') {
            ++m_line;
            m_column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++m_column;
        }
    }
}

void ScriptLexer::Fail(int32_t number) const {
    throw ScriptCompileError(number, {m_line, m_column});
}

bool ScriptLexer::SkipBlanks() {
    bool skipped = false;
    for (;;) {
        char c = Peek();
        if (c == ' ' || c == '\t' || c == '\f' || c == '\v' || (c == '\xC2' && Peek(1) == '\xA0')) {
            Advance(c == '\xC2' ? 2 : 1);
            skipped = true;
            continue;
        }
        // Line continuation: '_' followed by blanks and a line break.
        if (c == '_' && (skipped || m_pos == 0 || !IsNameChar(m_text[m_pos - 1]))) {
            std::size_t p = 1;
            while (Peek(p) == ' ' || Peek(p) == '\t')
                ++p;
            if (Peek(p) == '\r' && Peek(p + 1) == '\n') {
                Advance(p + 2);
                skipped = true;
                continue;
            }
            if (Peek(p) == '\n' || Peek(p) == '\r') {
                Advance(p + 1);
                skipped = true;
                continue;
            }
        }
        return skipped;
    }
}

void ScriptLexer::SkipComment() {
    while (m_pos < m_text.size() && Peek() != '\n' && Peek() != '\r')
        Advance();
}

ScriptToken ScriptLexer::Next() {
    ScriptToken token;
    token.spaceBefore = SkipBlanks();
    token.position = {m_line, m_column};
    char c = Peek();
    if (c == '\'') {
        SkipComment();
        c = Peek();
        token.position = {m_line, m_column};
    }
    if (m_pos >= m_text.size()) {
        token.kind = TokenKind::End;
        return token;
    }
    if (c == '\r' || c == '\n' || c == ':') {
        if (c == '\r' && Peek(1) == '\n')
            Advance();
        Advance();
        token.kind = TokenKind::NewLine;
        token.text.assign(1, c == ':' ? ':' : '\n');
        m_lineStart = true;
        return token;
    }
    bool lineStart = m_lineStart;
    m_lineStart = false;
    if (IsLetter(c)) {
        std::size_t start = m_pos;
        while (IsNameChar(Peek()))
            Advance();
        token.kind = TokenKind::Name;
        token.text = std::string(m_text.substr(start, m_pos - start));
        token.lower = ScriptText::Lower(token.text);
        if (token.lower == "rem" && lineStart) {
            SkipComment();
            m_lineStart = true;
            return Next();
        }
        return token;
    }
    if (c == '[') {
        // A bracketed name: any characters but ']' and line breaks.
        Advance();
        std::size_t start = m_pos;
        while (Peek() != ']') {
            if (m_pos >= m_text.size() || Peek() == '\n' || Peek() == '\r')
                Fail(ScriptError::ExpectedIdentifier);
            Advance();
        }
        token.kind = TokenKind::Name;
        token.text = std::string(m_text.substr(start, m_pos - start));
        token.lower = ScriptText::Lower(token.text);
        Advance();
        return token;
    }
    if (IsDigit(c) || (c == '.' && IsDigit(Peek(1))) ||
        (c == '&' && (Peek(1) == 'h' || Peek(1) == 'H' || Peek(1) == 'o' || Peek(1) == 'O')))
        return MakeNumber(std::move(token));
    if (c == '"')
        return MakeString(std::move(token));
    if (c == '#')
        return MakeDate(std::move(token));
    token.kind = TokenKind::Operator;
    if ((c == '<' && (Peek(1) == '>' || Peek(1) == '=')) || (c == '>' && Peek(1) == '=')) {
        token.text = std::string(m_text.substr(m_pos, 2));
        Advance(2);
        return token;
    }
    if (std::string_view("+-*/\\^&=<>(),.").find(c) != std::string_view::npos) {
        token.text = std::string(1, c);
        Advance();
        return token;
    }
    Fail(ScriptError::InvalidCharacter);
}

ScriptToken ScriptLexer::MakeNumber(ScriptToken token) {
    token.kind = TokenKind::Literal;
    std::size_t start = m_pos;
    if (Peek() == '&') {
        int radix = (Peek(1) == 'h' || Peek(1) == 'H') ? 16 : 8;
        Advance(2);
        uint64_t n = 0;
        std::size_t digits = 0;
        for (;;) {
            char d = Peek();
            int v;
            if (IsDigit(d))
                v = d - '0';
            else if (radix == 16 && d >= 'a' && d <= 'f')
                v = d - 'a' + 10;
            else if (radix == 16 && d >= 'A' && d <= 'F')
                v = d - 'A' + 10;
            else
                break;
            if (v >= radix)
                Fail(ScriptError::InvalidNumber);
            n = n * radix + v;
            if (n > 0xFFFFFFFFull)
                Fail(ScriptError::InvalidNumber);
            ++digits;
            Advance();
        }
        if (!digits)
            Fail(ScriptError::InvalidNumber);
        bool forceLong = Peek() == '&';
        if (forceLong)
            Advance();
        if (!forceLong && n <= 0xFFFF)
            token.value = ScriptVariant::Integer(static_cast<int16_t>(static_cast<uint16_t>(n)));
        else
            token.value = ScriptVariant(static_cast<int32_t>(static_cast<uint32_t>(n)));
        token.text = std::string(m_text.substr(start, m_pos - start));
        return token;
    }
    bool isFloat = false;
    while (IsDigit(Peek()))
        Advance();
    if (Peek() == '.' && IsDigit(Peek(1))) {
        isFloat = true;
        Advance();
        while (IsDigit(Peek()))
            Advance();
    } else if (Peek() == '.' && !IsLetter(Peek(1))) {
        isFloat = true;
        Advance();
    }
    if ((Peek() == 'e' || Peek() == 'E') &&
        (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))))) {
        isFloat = true;
        Advance(2);
        while (IsDigit(Peek()))
            Advance();
    }
    token.text = std::string(m_text.substr(start, m_pos - start));
    double value = std::strtod(token.text.c_str(), nullptr);
    if (!std::isfinite(value))
        Fail(ScriptError::InvalidNumber);
    if (IsLetter(Peek()) || Peek() == '_')
        Fail(ScriptError::ExpectedEndOfStatement);
    token.value = isFloat ? ScriptVariant(value) : IntegerLiteral(value);
    return token;
}

ScriptToken ScriptLexer::MakeString(ScriptToken token) {
    token.kind = TokenKind::Literal;
    Advance();
    std::string text;
    for (;;) {
        if (m_pos >= m_text.size() || Peek() == '\n' || Peek() == '\r')
            Fail(ScriptError::UnterminatedString);
        if (Peek() == '"') {
            if (Peek(1) == '"') {
                text += '"';
                Advance(2);
                continue;
            }
            Advance();
            break;
        }
        text += Peek();
        Advance();
    }
    token.text = text;
    token.value = ScriptVariant(std::move(text));
    return token;
}

ScriptToken ScriptLexer::MakeDate(ScriptToken token) {
    token.kind = TokenKind::Literal;
    Advance();
    std::size_t start = m_pos;
    while (Peek() != '#') {
        if (m_pos >= m_text.size() || Peek() == '\n' || Peek() == '\r')
            Fail(ScriptError::SyntaxError);
        Advance();
    }
    std::string_view body = m_text.substr(start, m_pos - start);
    Advance();
    double date;
    if (!ScriptText::ParseDate(body, date))
        throw ScriptCompileError(ScriptError::SyntaxError, token.position);
    token.text = std::string(body);
    token.value = ScriptVariant::Date(date);
    return token;
}
