/*
 * Converts colours between CSS text, six-digit hexadecimal and a numeric value whose lowest byte
 * is red. Hexadecimal text lists red first while the number printed in hexadecimal shows blue
 * first, so the conversions have to reorder the pairs. Colour names are resolved by binary search
 * in a fixed table. ShowColor joins these parts: it tries the text as hexadecimal, then as a name,
 * and falls back to black marked invalid.
 */
#include "foundation/Colours.h"

#include "platform/base/Ascii.h"

#include "foundation/Utility.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Names must be lower case, without separators and in ascending order, because ColorNameToHex
// normalises its key that way and searches by halving. An entry out of order could make itself or
// others unfindable.
struct Keyword {
    std::string_view name;
    std::string_view hex;
};

// The CSS Color Module Level 3 extended keywords, sorted by name.
constexpr Keyword Keywords[] = {
    {"aliceblue", "f0f8ff"},
    {"antiquewhite", "faebd7"},
    {"aqua", "00ffff"},
    {"aquamarine", "7fffd4"},
    {"azure", "f0ffff"},
    {"beige", "f5f5dc"},
    {"bisque", "ffe4c4"},
    {"black", "000000"},
    {"blanchedalmond", "ffebcd"},
    {"blue", "0000ff"},
    {"blueviolet", "8a2be2"},
    {"brown", "a52a2a"},
    {"burlywood", "deb887"},
    {"cadetblue", "5f9ea0"},
    {"chartreuse", "7fff00"},
    {"chocolate", "d2691e"},
    {"coral", "ff7f50"},
    {"cornflowerblue", "6495ed"},
    {"cornsilk", "fff8dc"},
    {"crimson", "dc143c"},
    {"cyan", "00ffff"},
    {"darkblue", "00008b"},
    {"darkcyan", "008b8b"},
    {"darkgoldenrod", "b8860b"},
    {"darkgray", "a9a9a9"},
    {"darkgreen", "006400"},
    {"darkgrey", "a9a9a9"},
    {"darkkhaki", "bdb76b"},
    {"darkmagenta", "8b008b"},
    {"darkolivegreen", "556b2f"},
    {"darkorange", "ff8c00"},
    {"darkorchid", "9932cc"},
    {"darkred", "8b0000"},
    {"darksalmon", "e9967a"},
    {"darkseagreen", "8fbc8f"},
    {"darkslateblue", "483d8b"},
    {"darkslategray", "2f4f4f"},
    {"darkslategrey", "2f4f4f"},
    {"darkturquoise", "00ced1"},
    {"darkviolet", "9400d3"},
    {"deeppink", "ff1493"},
    {"deepskyblue", "00bfff"},
    {"dimgray", "696969"},
    {"dimgrey", "696969"},
    {"dodgerblue", "1e90ff"},
    {"firebrick", "b22222"},
    {"floralwhite", "fffaf0"},
    {"forestgreen", "228b22"},
    {"fuchsia", "ff00ff"},
    {"gainsboro", "dcdcdc"},
    {"ghostwhite", "f8f8ff"},
    {"gold", "ffd700"},
    {"goldenrod", "daa520"},
    {"gray", "808080"},
    {"green", "008000"},
    {"greenyellow", "adff2f"},
    {"grey", "808080"},
    {"honeydew", "f0fff0"},
    {"hotpink", "ff69b4"},
    {"indianred", "cd5c5c"},
    {"indigo", "4b0082"},
    {"ivory", "fffff0"},
    {"khaki", "f0e68c"},
    {"lavender", "e6e6fa"},
    {"lavenderblush", "fff0f5"},
    {"lawngreen", "7cfc00"},
    {"lemonchiffon", "fffacd"},
    {"lightblue", "add8e6"},
    {"lightcoral", "f08080"},
    {"lightcyan", "e0ffff"},
    {"lightgoldenrodyellow", "fafad2"},
    {"lightgray", "d3d3d3"},
    {"lightgreen", "90ee90"},
    {"lightgrey", "d3d3d3"},
    {"lightpink", "ffb6c1"},
    {"lightsalmon", "ffa07a"},
    {"lightseagreen", "20b2aa"},
    {"lightskyblue", "87cefa"},
    {"lightslategray", "778899"},
    {"lightslategrey", "778899"},
    {"lightsteelblue", "b0c4de"},
    {"lightyellow", "ffffe0"},
    {"lime", "00ff00"},
    {"limegreen", "32cd32"},
    {"linen", "faf0e6"},
    {"magenta", "ff00ff"},
    {"maroon", "800000"},
    {"mediumaquamarine", "66cdaa"},
    {"mediumblue", "0000cd"},
    {"mediumorchid", "ba55d3"},
    {"mediumpurple", "9370db"},
    {"mediumseagreen", "3cb371"},
    {"mediumslateblue", "7b68ee"},
    {"mediumspringgreen", "00fa9a"},
    {"mediumturquoise", "48d1cc"},
    {"mediumvioletred", "c71585"},
    {"midnightblue", "191970"},
    {"mintcream", "f5fffa"},
    {"mistyrose", "ffe4e1"},
    {"moccasin", "ffe4b5"},
    {"navajowhite", "ffdead"},
    {"navy", "000080"},
    {"oldlace", "fdf5e6"},
    {"olive", "808000"},
    {"olivedrab", "6b8e23"},
    {"orange", "ffa500"},
    {"orangered", "ff4500"},
    {"orchid", "da70d6"},
    {"palegoldenrod", "eee8aa"},
    {"palegreen", "98fb98"},
    {"paleturquoise", "afeeee"},
    {"palevioletred", "db7093"},
    {"papayawhip", "ffefd5"},
    {"peachpuff", "ffdab9"},
    {"peru", "cd853f"},
    {"pink", "ffc0cb"},
    {"plum", "dda0dd"},
    {"powderblue", "b0e0e6"},
    {"purple", "800080"},
    {"red", "ff0000"},
    {"rosybrown", "bc8f8f"},
    {"royalblue", "4169e1"},
    {"saddlebrown", "8b4513"},
    {"salmon", "fa8072"},
    {"sandybrown", "f4a460"},
    {"seagreen", "2e8b57"},
    {"seashell", "fff5ee"},
    {"sienna", "a0522d"},
    {"silver", "c0c0c0"},
    {"skyblue", "87ceeb"},
    {"slateblue", "6a5acd"},
    {"slategray", "708090"},
    {"slategrey", "708090"},
    {"snow", "fffafa"},
    {"springgreen", "00ff7f"},
    {"steelblue", "4682b4"},
    {"tan", "d2b48c"},
    {"teal", "008080"},
    {"thistle", "d8bfd8"},
    {"tomato", "ff6347"},
    {"turquoise", "40e0d0"},
    {"violet", "ee82ee"},
    {"wheat", "f5deb3"},
    {"white", "ffffff"},
    {"whitesmoke", "f5f5f5"},
    {"yellow", "ffff00"},
    {"yellowgreen", "9acd32"},
};

// The value of the leading hexadecimal digits of text (0 when it starts with another character).
int32_t HexPrefixValue(std::string_view text) {
    // Stops at the first character that is not a digit, so "1g" gives 1 and "g1" gives 0.
    int32_t value = 0;
    for (char c : text) {
        int d = Ascii::HexDigitValue(c);
        if (d < 0)
            break;
        value = value * 16 + d;
    }
    return value;
}

// Red takes the low byte, green the next and blue the third: 255, 128, 0 gives 255 + 128 * 256 =
// 33023. Components are not clamped, so one above 255 would carry into its neighbour.
int32_t ColorValue(int32_t red, int32_t green, int32_t blue) {
    return red + green * 256 + blue * 65536;
}

} // namespace

namespace Utility {

std::string RGBHex(int32_t red, int32_t green, int32_t blue) {
    std::string out;
    for (int32_t component : {red, green, blue}) {
        char digits[16];
        // The leading zero guarantees at least two characters for the substr below: 5 prints as
        // "05", 255 as "0FF", cut to "FF", and 300 as "012C", cut to "2C".
        std::snprintf(digits, sizeof digits, "0%X", static_cast<unsigned>(component));
        std::string_view d(digits);
        out += d.substr(d.size() - 2);
    }
    return out;
}

// Never rejects its input: each pair that does not start with a hexadecimal digit counts as 0, and
// empty text gives 0, which is black.
int32_t ColorFromHex(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // Blanks are removed first, so a "#" behind leading blanks is still recognised. Only one "#"
    // is dropped.
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    std::string digits;
    // The CSS short form doubles each digit: "f80" becomes "ff8800", giving 255 + 136 * 256 =
    // 35071.
    if (text.size() == 3) {
        for (char c : text)
            digits.append(2, c);
    } else if (text.size() != 6) {
        // Six zeros in front make the last six characters exist for any length: "12" becomes
        // "000012", which is blue 18, or 1179648.
        std::string padded = "000000" + std::string(text);
        digits = padded.substr(padded.size() - 6);
    } else {
        digits = text;
    }
    std::string_view d(digits);
    return ColorValue(HexPrefixValue(d.substr(0, 2)), HexPrefixValue(d.substr(2, 2)),
                      HexPrefixValue(d.substr(4, 2)));
}

std::string ColorToHex(int32_t color) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06X", static_cast<unsigned>(color));
    std::string_view d(digits);
    // At least six digits are printed, so the subtraction cannot wrap. Taking the last six drops
    // anything above the blue byte, including the top byte of a negative value.
    d = d.substr(d.size() - 6);
    // The printed order is blue, green, red, so the pairs are joined from the back: 255 prints as
    // "0000FF" and returns "FF0000".
    return std::string(d.substr(4, 2)) + std::string(d.substr(2, 2)) + std::string(d.substr(0, 2));
}

} // namespace Utility

namespace modQuorvel {

std::string ColorNameToHex(std::string_view name) {
    if (!name.empty() && name.front() == '#')
        return {};
    std::string key;
    // Removing separators lets "Dark Slate-Grey" find "darkslategrey". Other characters, such as
    // tabs, stay in the key and prevent a match.
    for (char c : name)
        if (c != ' ' && c != '-' && c != '.' && c != '_')
            key += c;
    key = Ascii::Lower(key);
    auto hit = std::lower_bound(std::begin(Keywords), std::end(Keywords), key,
                                [](const Keyword& k, const std::string& n) { return k.name < n; });
    // lower_bound gives the first name not less than the key, which may be a different name or the
    // end of the table, so equality must be checked too.
    if (hit == std::end(Keywords) || hit->name != key)
        return {};
    return std::string(hit->hex);
}

ShownColor ShowColor(std::string_view colorText, std::string_view shownText) {
    ShownColor shown;
    std::string v;
    // Drops every "#" and blank, wherever they stand, so "# ff 00 00" is read as "ff0000".
    for (char c : colorText)
        if (c != '#' && c != ' ')
            v += c;
    shown.valid = true;
    if (!Utility::IsHex(v)) {
        // The name lookup gets the original text, not v, so a text starting with "#" is not tried
        // as a name.
        v = ColorNameToHex(colorText);
        if (!Utility::IsHex(v)) {
            v = "000000";
            shown.valid = false;
        }
    }
    int32_t red = 0, green = 0, blue = 0;
    std::string_view d(v);
    if (d.size() == 3) {
        // Multiplying by 17 equals doubling the digit: f is 15 * 17 = 255, the same as "ff".
        red = Ascii::HexDigitValue(d[0]) * 17;
        green = Ascii::HexDigitValue(d[1]) * 17;
        blue = Ascii::HexDigitValue(d[2]) * 17;
    } else if (d.size() == 6) {
        red = Utility::HexToLong(d.substr(0, 2));
        green = Utility::HexToLong(d.substr(2, 2));
        blue = Utility::HexToLong(d.substr(4, 2));
    } else {
        // Hexadecimal text of another length, such as "ffff", keeps the zero components and so
        // shows a black background.
        shown.valid = false;
    }
    shown.background = ColorValue(red, green, blue);
    // Dark backgrounds get white text (16777215) and light ones black, by the plain sum of the
    // components: red sums to 255 and gets white, yellow to 510 and gets black.
    shown.foreground = red + green + blue < 501 ? 16777215 : 0;
    // Checked before validity, so "inherit" is shown as the caller spelled it even when the colour
    // is invalid; the valid flag and both colours are left as computed.
    if (Ascii::Lower(std::string(shownText)) == "inherit")
        shown.text = shownText;
    else if (!shown.valid)
        shown.text = "Invalid";
    else
        shown.text = "#" + Ascii::Lower(Utility::RGBHex(red, green, blue));
    return shown;
}

} // namespace modQuorvel
