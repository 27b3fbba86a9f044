#include "build/ScriptLiteral.h"

#include "foundation/CStrings.h"

namespace ScriptLiteral {

std::string Escape(std::string_view text) {
    // The site's string escaper leaves the single quote alone, since its data files quote with
    // double quotes; page scripts quote with both.
    const std::string escaped = CStrings().JSEscape(text);
    std::string out;
    out.reserve(escaped.size());
    for (char c : escaped) {
        if (c == '\'')
            out += "\\x27";
        else
            out += c;
    }
    return out;
}

std::string Quoted(std::string_view text) {
    return "'" + Escape(text) + "'";
}

bool IsIdentifier(std::string_view text) {
    if (text.empty() || (text[0] >= '0' && text[0] <= '9'))
        return false;
    for (char c : text) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_' && c != '$')
            return false;
    }
    return true;
}

} // namespace ScriptLiteral
