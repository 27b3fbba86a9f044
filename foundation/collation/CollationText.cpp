/*
 * Converts between UTF-8 and 16-bit units and upper-cases those units through a table of 65536
 * entries. The table is filled on the first call of Upper and only read afterwards; the two
 * conversions keep no state. They undo each other for well-formed text, but an unpaired surrogate
 * is lost on the way to UTF-8.
 */
#include "foundation/collation/CollationText.h"

#include "platform/base/Utf8.h"

#include <array>
#include <locale.h>
#include <memory>
#include <wctype.h>

namespace {

// Upper-case forms of every 16-bit unit, built once from the C.UTF-8 locale (never the
// process's locale, so keys do not depend on the user's environment) and constant after.
class UpperTable {
public:
    static const UpperTable& Instance() {
        static const UpperTable table;
        return table;
    }
    char16_t operator[](char16_t unit) const { return (*m_units)[unit]; }

private:
    UpperTable() : m_units(std::make_unique<std::array<char16_t, 0x10000>>()) {
        locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
        for (char32_t cp = 0; cp < 0x10000; ++cp) {
            char32_t upper = cp;
            // ASCII is settled first and so does not depend on whether the locale could be opened.
            // Without a locale, the Latin-1 branch leaves out 0xF7 (÷), as 32 less is 0xD7 (×),
            // and stops at 0xFE, since 0xFF less 32 would be ß.
            if (cp >= 'a' && cp <= 'z')
                upper = cp - 32;
            else if (loc != locale_t{} && (cp < 0xD800 || cp > 0xDFFF))
                upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), loc));
            else if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)
                upper = cp - 32; // Latin-1 letters on a system without C.UTF-8
            (*m_units)[cp] =
                upper < 0x10000 ? static_cast<char16_t>(upper) : static_cast<char16_t>(cp);
        }
        if (loc != locale_t{})
            freelocale(loc);
    }
    std::unique_ptr<std::array<char16_t, 0x10000>> m_units;
};

} // namespace

std::u16string CollationText::ToUtf16(std::string_view utf8) {
    std::u16string units;
    units.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = Utf8::Decode(utf8, pos);
        if (cp > 0xFFFF) {
            // U+1F600 less 0x10000 is 0xF600: its top ten bits, 0x3D, give 0xD83D and its low ten,
            // 0x200, give 0xDE00.
            cp -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (cp >> 10));
            units += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            units += static_cast<char16_t>(cp);
        }
    }
    return units;
}

std::string CollationText::ToUtf8(std::u16string_view units) {
    std::string text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t unit = units[i];
        // The length is tested before the next unit is read, so a high surrogate at the very end
        // falls to the replacement character.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            Utf8::Append(text, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            Utf8::Append(text, unit >= 0xD800 && unit < 0xE000 ? Utf8::ReplacementChar : unit);
        }
    }
    return text;
}

std::u16string CollationText::Upper(std::u16string_view units) {
    const UpperTable& table = UpperTable::Instance();
    std::u16string upper(units);
    for (char16_t& unit : upper)
        unit = table[unit];
    return upper;
}
