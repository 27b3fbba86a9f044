#pragma once

#include <string>
#include <string_view>

// Script text that page items write into their ready scripts.
namespace ScriptLiteral {

// The text as a single-quoted script string that no text can end early, nor the script
// element it stands in.
std::string Quoted(std::string_view text);
// True for a name that may follow "." in a script (letters, digits, "_" and "$", not first a
// digit).
bool IsIdentifier(std::string_view text);

} // namespace ScriptLiteral
