/*
 * Keeps two case tables with one entry per code point below 0x10000, filled once in the
 * constructor. Single-character lookups read the tables and ask the C.UTF-8 locale directly for
 * higher code points, so the locale handle has to live as long as the tables. The functions that
 * return UTF-8 handle ASCII bytes inline and send other decoded characters through those lookups.
 * Comparison folds both texts to lower-case code points unless both are pure ASCII.
 */
#include "foundation/CaseMap.h"

#include "platform/base/Ascii.h"
#include "platform/base/Utf8.h"

#include <locale.h>
#include <wctype.h>

// Owns the locale handle, which is null when newlocale fails, so users test it before each call.
// Copying is deleted because two owners would free the same handle twice.
struct CaseMap::Locale {
    locale_t handle = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    ~Locale() {
        if (handle != locale_t{})
            freelocale(handle);
    }
    Locale() = default;
    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;
};

namespace {

std::size_t EncodedLength(char32_t cp) {
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

// Latin-1 rules, for a system without the C.UTF-8 locale.
char32_t LatinLower(char32_t cp) {
    // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
    // Example: 0xC9 (É) + 32 gives 0xE9 (é).
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7))
        return cp + 32;
    return cp;
}

char32_t LatinUpper(char32_t cp) {
    // 0xF7, the division sign, is left out for the same reason; 0xDF (ß) and 0xFF (ÿ) fall outside
    // the range because their capitals are not 32 below them.
    if ((cp >= 'a' && cp <= 'z') || (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7))
        return cp - 32;
    return cp;
}

} // namespace

const CaseMap& CaseMap::Instance() {
    static const CaseMap instance;
    return instance;
}

CaseMap::CaseMap()
    : m_locale(std::make_unique<Locale>()),
      m_lower(std::make_unique<std::array<char16_t, 0x10000>>()),
      m_upper(std::make_unique<std::array<char16_t, 0x10000>>()) {
    locale_t loc = m_locale->handle;
    // An entry holds 16 bits, so a mapping that lands at 0x10000 or above is replaced by the
    // character itself. The fixed pairs after the loop must stay after it, or the loop would
    // overwrite them.
    for (char32_t cp = 0; cp < 0x10000; ++cp) {
        char32_t lower = LatinLower(cp);
        char32_t upper = LatinUpper(cp);
        bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        // Surrogates are not characters, so the locale is not asked about them; the Latin-1 rules
        // leave them mapped to themselves.
        if (loc != locale_t{} && !surrogate) {
            lower = static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), loc));
            upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), loc));
        }
        (*m_lower)[cp] = lower < 0x10000 ? static_cast<char16_t>(lower) : static_cast<char16_t>(cp);
        (*m_upper)[cp] = upper < 0x10000 ? static_cast<char16_t>(upper) : static_cast<char16_t>(cp);
    }
    // Windows-1252 letters whose pairs some platforms miss; set so results never vary.
    (*m_lower)[0x0160] = 0x0161;
    (*m_lower)[0x0152] = 0x0153;
    (*m_lower)[0x017D] = 0x017E;
    (*m_lower)[0x0178] = 0x00FF;
}

// Defined here, where Locale is a complete type, because unique_ptr needs that to delete it.
CaseMap::~CaseMap() = default;

char32_t CaseMap::ToLower(char32_t cp) const {
    if (cp < 0x10000)
        return (*m_lower)[cp];
    // Values beyond 0x10FFFF are not Unicode and come back unchanged.
    if (m_locale->handle != locale_t{} && cp <= 0x10FFFF)
        return static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), m_locale->handle));
    return cp;
}

char32_t CaseMap::ToUpper(char32_t cp) const {
    if (cp < 0x10000)
        return (*m_upper)[cp];
    if (m_locale->handle != locale_t{} && cp <= 0x10FFFF)
        return static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), m_locale->handle));
    return cp;
}

std::string CaseMap::LowerSameLength(std::string_view text) const {
    std::string out(text);
    for (std::size_t pos = 0; pos < out.size();) {
        auto byte = static_cast<unsigned char>(out[pos]);
        if (byte < 0x80) {
            if (byte >= 'A' && byte <= 'Z')
                out[pos] = static_cast<char>(byte + 32);
            ++pos;
            continue;
        }
        std::size_t start = pos;
        char32_t cp = Utf8::Decode(out, pos);
        // A valid character starting at 0x80 or above takes at least two bytes, so a step of one
        // marks a bad byte.
        if (pos - start == 1)
            continue; // an invalid byte stays as it is
        char32_t lower = ToLower(cp);
        // Replacing only at equal length keeps pos and all later offsets right. É (C3 89) becomes
        // é (C3 A9), but a three-byte character with a one-byte lower case stays as it is.
        if (lower != cp && EncodedLength(lower) == pos - start) {
            std::string encoded = Utf8::Encode(lower);
            out.replace(start, encoded.size(), encoded);
        }
    }
    return out;
}

std::string CaseMap::Lower(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            out += (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte + 32) : text[pos];
            ++pos;
        } else {
            // Decode moves pos past the character, so this branch needs no step of its own.
            Utf8::Append(out, ToLower(Utf8::Decode(text, pos)));
        }
    }
    return out;
}

std::string CaseMap::Upper(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            out += (byte >= 'a' && byte <= 'z') ? static_cast<char>(byte - 32) : text[pos];
            ++pos;
        } else {
            Utf8::Append(out, ToUpper(Utf8::Decode(text, pos)));
        }
    }
    return out;
}

std::u32string CaseMap::Folded(std::string_view text) const {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        out += ToLower(Utf8::Decode(text, pos));
    return out;
}

// Folding maps one character to one character, so "ß" does not equal "ss".
bool CaseMap::EqualsIgnoreCase(std::string_view a, std::string_view b) const {
    if (Utf8::IsAscii(a) && Utf8::IsAscii(b))
        return Ascii::EqualsNoCase(a, b);
    return Folded(a) == Folded(b);
}
