#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Per-character lower- and upper-casing for the whole Unicode range, built once from the
// C.UTF-8 locale (never the process's global locale, so results do not depend on the user's
// environment). The tables are immutable after construction; the one shared instance is
// constant data and safe to read from anywhere.
class CaseMap {
public:
    static const CaseMap& Instance();

    CaseMap();
    ~CaseMap();
    CaseMap(const CaseMap&) = delete;
    CaseMap& operator=(const CaseMap&) = delete;

    char32_t ToLower(char32_t cp) const;
    char32_t ToUpper(char32_t cp) const;

    // Lower-cases every character whose lower-case form has the same UTF-8 length, so byte
    // offsets into the result are byte offsets into the text; bytes that are not valid UTF-8
    // are copied unchanged.
    std::string LowerSameLength(std::string_view text) const;
    // Full per-character lower- and upper-casing (byte lengths may change).
    std::string Lower(std::string_view text) const;
    std::string Upper(std::string_view text) const;
    // The text lower-cased into code points, for comparisons that count characters.
    std::u32string Folded(std::string_view text) const;
    bool EqualsIgnoreCase(std::string_view a, std::string_view b) const;

private:
    struct Locale;
    std::unique_ptr<Locale> m_locale;
    std::unique_ptr<std::array<char16_t, 0x10000>> m_lower;
    std::unique_ptr<std::array<char16_t, 0x10000>> m_upper;
};
