#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace CommandLine {

// Splits a command line into its program and arguments, the way Windows programs read
// their command line: blanks and tabs separate arguments except inside double quotes; the
// quotes themselves are dropped; "" inside a quoted run is one literal quote; backslashes
// are literal except before a quote, where 2n backslashes give n and keep the quote special
// and 2n+1 give n and a literal quote. Nothing else (no $, no globbing) is special.
std::vector<std::string> Split(std::string_view commandLine);

} // namespace CommandLine
