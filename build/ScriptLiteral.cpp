/*
 * Makes text fit for ready scripts: quoting goes to ScriptString, names are checked here.
 */
#include "build/ScriptLiteral.h"

#include "foundation/HtmlLinks.h"

namespace ScriptLiteral {

std::string Quoted(std::string_view text) {
    return modQuorvel::ScriptString(text);
}

bool IsIdentifier(std::string_view text) {
    // Empty text fails, and letters are ASCII only: "a1" passes, "1a" does not.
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
