#pragma once

#include <string_view>

namespace CodeBase {

// Whether value passes the filter given by an operator name ("Contains", "Does Not Contain",
// "Equals", "Does Not Equal", "Starts With", "Ends With", "Is Empty", "Is Not Empty"; exact
// case) and an operand. Texts compare without regard to letter case; an unknown operator
// never matches.
bool TextFilterMatch(std::string_view value, std::string_view op, std::string_view operand);

} // namespace CodeBase
