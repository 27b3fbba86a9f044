#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Colours travel as CSS text ("#fff", "ffffff", "dark slate grey"), as six hexadecimal digits
// red-green-blue, and as a colour value red + green * 256 + blue * 65536.
namespace Utility {

// Six upper-case digits; a component above 255 keeps its last two digits.
std::string RGBHex(int32_t red, int32_t green, int32_t blue);
// "#fff", "ffffff", "12" (zero-filled on the left) or longer (last six digits) to a value.
int32_t ColorFromHex(std::string_view text);
// A colour value to six upper-case digits, red first.
std::string ColorToHex(int32_t color);

} // namespace Utility

namespace modQuorvel {

// The six lower-case digits of one of the 147 CSS3/SVG colour keywords (gray and grey forms
// both), ignoring case, blanks, "-", "." and "_"; "" for a text starting with "#" or no keyword.
std::string ColorNameToHex(std::string_view name);

// How a colour box shows a colour text: its background, a text colour that stays readable on
// it, and the text it shows ("#rrggbb", "Invalid", or shownText when that is "inherit").
struct ShownColor {
    int32_t background = 0;
    int32_t foreground = 0;
    bool valid = false;
    std::string text;
};
ShownColor ShowColor(std::string_view colorText, std::string_view shownText);

} // namespace modQuorvel
