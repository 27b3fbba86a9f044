#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The collation table of the site's sort sequence: the order of the characters, characters
// that sort as one or as two, text replacements made before sorting, the letter under which a
// text is filed, and a secondary weight that breaks ties between texts that sort alike.
//
// Characters are named by their Windows-1252 codes 0..255. Keys are 16-bit texts: a sort key
// holds one order value per character (after replacements and expansions), a secondary key one
// weight digit per character. Keys compare unit by unit as unsigned 16-bit numbers and must be
// kept as 16-bit units; they are not readable text and must never pass through a code page.
//
// Building calls are made by the sort-table loader and its script; outside the build's option
// loading the table is only read.
class CTranslateAscii {
public:
    using Table = std::array<int16_t, 256>;
    // Expansions beyond this many are dropped.
    static constexpr std::size_t MaxPairs = 32;
    // Replacements beyond this many are dropped. A table that files the Latin letters outside
    // Windows-1252 under their plain letters needs one replacement for each.
    static constexpr std::size_t MaxReplacements = 256;

    // Building. Codes outside 0..255 are ignored.
    void Clear();
    // Successive order values for first..last; the last character is not changed.
    void AddCodes(int32_t first, int32_t last);
    // The next order value; the code becomes the last character.
    void AddChar(int32_t code);
    // The order value given last, with the same-as and index letter of the last character.
    void AddSame(int32_t code);
    // As AddChar without changing the last character; the character sorts as text.
    void AddAsMultiple(int32_t code, std::u16string_view text);
    // The next order value for each code 1..255 that has none yet.
    void AddOtherCodes();
    // Every occurrence of text is replaced before sorting.
    void AddReplacement(std::u16string_view text, std::u16string_view replacement);
    void SetSame(int32_t code, int32_t asCode);
    void SetSameOne(int32_t code, int32_t asCode);
    // digit 0..9; other values are ignored.
    void SetWeight(int32_t code, int32_t digit);

    // Queries.
    std::u16string SortKey(std::u16string_view text) const;
    std::u16string SecondaryKey(std::u16string_view text) const;
    // The letter under which text is filed (the case is not changed): one character.
    std::u16string IndexLetter(std::u16string_view text) const;
    // -1, 0 or 1 by the sort keys of a and b (upper-cased first when ignoreCase).
    int Compare(std::u16string_view a, std::u16string_view b, bool ignoreCase) const;
    // The text through the order table alone, without replacements or expansions.
    std::u16string Translate(std::u16string_view text) const;

    // text with every unit 1..255 (and the seven Windows-1252 letters above U+00FF) replaced by
    // its table entry; other units kept. Same length as text.
    static std::u16string TranslateChars(std::u16string_view text, const Table& table);
    // The table index of a unit: 1..255 itself, the seven Windows-1252 letters above U+00FF
    // their codes, -1 for unit 0 and every other unit.
    static int CodeOfUnit(char16_t unit);
    // The character whose Windows-1252 code is code (a C1 control for the five undefined ones).
    static char16_t CharOfCode(uint8_t code);

private:
    using Pair = std::pair<std::u16string, std::u16string>;
    void GiveOrder(uint8_t code);
    void ApplyReplacements(std::u16string& text) const;
    void ApplyExpansions(std::u16string& text) const;

    Table m_order{};
    Table m_same{};
    Table m_indexLetter{};
    Table m_weight{};
    uint16_t m_nextOrder = 0;
    uint8_t m_lastChar = 0;
    std::vector<Pair> m_expansions;
    std::vector<Pair> m_replacements;
    // The first units of the replacements' texts: a text without any of them is left alone.
    std::bitset<0x10000> m_replacementStarts;
};
