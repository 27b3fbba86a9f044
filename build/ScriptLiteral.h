#pragma once

#include <string>
#include <string_view>

// Text for a JavaScript string literal that stands inside an HTML page: the body of a literal
// in single or double quotes. Quotes, backslashes and line breaks are escaped, and so is "<",
// so that a value holding "</script>" or "<!--" cannot end or disturb the script element.
namespace ScriptLiteral {

std::string Escape(std::string_view text);
// The text in single quotes.
std::string Quoted(std::string_view text);
// True for a name that may follow "." in a script (letters, digits, "_" and "$", not first a
// digit).
bool IsIdentifier(std::string_view text);

} // namespace ScriptLiteral
