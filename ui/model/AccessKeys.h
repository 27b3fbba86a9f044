#pragma once

#include <set>
#include <string>
#include <string_view>

// Access keys of menu entries and dialog controls: the character after a single "&" of a
// caption ("&&" is a literal ampersand). Captions that come from the settings file carry none
// of their own; the menu gives them the first letter no other entry of the menu uses.
namespace AccessKeys {

// The caption's access key in lower case; 0 when it has none.
char KeyOf(std::string_view caption);
// The caption without its access-key marks, as the user reads it ("&&" stays one "&").
std::string Plain(std::string_view caption);
// A caption from outside the program made into a menu caption: its ampersands doubled, and
// an "&" before its first letter or digit that is not in taken (which then holds it too).
// A caption with no free letter gets no access key.
std::string Assign(std::string_view text, std::set<char>& taken);

} // namespace AccessKeys
