/*
 * Turns 16-bit texts into keys whose plain unit order is the site's sort order, and finds the
 * letter a text is filed under. The building calls fill tables indexed by Windows-1252 code and
 * draw order values from one running counter, so the sequence of those calls is itself the sort
 * order. The queries rewrite the text with the replacement pairs, for sort keys also with the
 * expansion pairs, and then map it through one table; Translate goes straight to the order table.
 */
#include "foundation/collation/CTranslateAscii.h"

#include "foundation/collation/CollationText.h"
#include "platform/base/Text.h"
#include "platform/base/Utf8.h"
#include "platform/base/Windows1252.h"

namespace {

constexpr int16_t DefaultWeight = '5';

bool IsCode(int32_t code) {
    return code >= 0 && code <= 255;
}

} // namespace

char16_t CTranslateAscii::CharOfCode(uint8_t code) {
    const std::string utf8 = Windows1252::ToUtf8(std::string(1, static_cast<char>(code)));
    std::size_t pos = 0;
    return static_cast<char16_t>(Utf8::Decode(utf8, pos));
}

int CTranslateAscii::CodeOfUnit(char16_t unit) {
    if (unit >= 1 && unit <= 255)
        return unit;
    // Units 128 to 159 have already returned as themselves, so U+008C and U+0152 both give 140.
    // Other characters that Windows-1252 places in that range, such as the euro sign U+20AC, fall
    // to -1 and stay unchanged in a key.
    switch (unit) {
    case 0x0152:
        return 140;
    case 0x0153:
        return 156;
    case 0x0160:
        return 138;
    case 0x0161:
        return 154;
    case 0x0178:
        return 159;
    case 0x017D:
        return 142;
    case 0x017E:
        return 158;
    default:
        return -1;
    }
}

std::u16string CTranslateAscii::TranslateChars(std::u16string_view text, const Table& table) {
    std::u16string out(text);
    for (char16_t& unit : out) {
        const int code = CodeOfUnit(unit);
        // The tables hold signed values, but the cast back restores the 16-bit pattern: order
        // value 40000 is stored as -25536 and leaves here as 40000.
        if (code >= 0)
            unit = static_cast<char16_t>(table[static_cast<std::size_t>(code)]);
    }
    return out;
}

void CTranslateAscii::Clear() {
    m_order.fill(0);
    m_same.fill(0);
    m_indexLetter.fill(0);
    m_weight.fill(0);
    m_expansions.clear();
    m_replacements.clear();
    m_replacementStarts.reset();
    m_nextOrder = 0;
}

// The code takes the next order value, counts as itself, is filed under itself and weighs "5".
void CTranslateAscii::GiveOrder(uint8_t code) {
    m_order[code] = static_cast<int16_t>(m_nextOrder++);
    m_same[code] = code;
    m_indexLetter[code] = code;
    m_weight[code] = DefaultWeight;
}

void CTranslateAscii::AddCodes(int32_t first, int32_t last) {
    if (!IsCode(first) || !IsCode(last))
        return;
    // The counter is wider than a code, since a uint8_t would wrap from 255 to 0 and never pass a
    // last of 255.
    for (int32_t code = first; code <= last; ++code)
        GiveOrder(static_cast<uint8_t>(code));
}

void CTranslateAscii::AddChar(int32_t code) {
    if (!IsCode(code))
        return;
    GiveOrder(static_cast<uint8_t>(code));
    m_lastChar = static_cast<uint8_t>(code);
}

void CTranslateAscii::AddSame(int32_t code) {
    if (!IsCode(code))
        return;
    // The counter stands one past the value given last, so stepping back shares that value without
    // using up a new one. With m_nextOrder at 10, AddChar(65) stores 10 and moves on to 11;
    // AddSame(97) then stores 10 as well and files code 97 under 65.
    m_order[code] = static_cast<int16_t>(static_cast<uint16_t>(m_nextOrder - 1));
    m_same[code] = m_lastChar;
    m_indexLetter[code] = m_lastChar;
    m_weight[code] = DefaultWeight;
}

void CTranslateAscii::AddAsMultiple(int32_t code, std::u16string_view text) {
    if (!IsCode(code))
        return;
    GiveOrder(static_cast<uint8_t>(code));
    if (m_expansions.size() < MaxPairs)
        m_expansions.emplace_back(std::u16string(1, CharOfCode(static_cast<uint8_t>(code))),
                                  std::u16string(text));
}

void CTranslateAscii::AddOtherCodes() {
    for (int code = 1; code <= 255; ++code) {
        if (m_order[code] == 0)
            GiveOrder(static_cast<uint8_t>(code));
    }
}

void CTranslateAscii::AddReplacement(std::u16string_view text, std::u16string_view replacement) {
    if (m_replacements.size() >= MaxReplacements)
        return;
    m_replacements.emplace_back(std::u16string(text), std::u16string(replacement));
    if (!text.empty())
        m_replacementStarts.set(text.front());
}

void CTranslateAscii::SetSame(int32_t code, int32_t asCode) {
    if (IsCode(code) && IsCode(asCode))
        m_same[code] = static_cast<int16_t>(asCode);
}

// Moves only the filing letter: SetSameOne(196, 65) files Ä under A and leaves its place in the
// sort order alone.
void CTranslateAscii::SetSameOne(int32_t code, int32_t asCode) {
    if (IsCode(code) && IsCode(asCode))
        m_indexLetter[code] = static_cast<int16_t>(asCode);
}

void CTranslateAscii::SetWeight(int32_t code, int32_t digit) {
    if (IsCode(code) && digit >= 0 && digit <= 9)
        m_weight[code] = static_cast<int16_t>('0' + digit);
}

namespace {

// Most names hold none of a table's pairs: a text is copied only for a pair it holds.
void ReplacePairs(std::u16string& text,
                  const std::vector<std::pair<std::u16string, std::u16string>>& pairs) {
    // Pairs run in the order they were added, each on the result of those before, so a later pair
    // can match text an earlier one put in.
    for (const auto& [find, with] : pairs) {
        if (!find.empty() && text.find(find) != std::u16string::npos)
            text = Text::ReplaceAll(text, find, with);
    }
}

} // namespace

void CTranslateAscii::ApplyReplacements(std::u16string& text) const {
    // One hit runs the whole list, and the return must follow at once because ReplacePairs changes
    // the string this loop is walking. No match is missed: the first pair to apply needs its start
    // unit in the original text.
    for (const char16_t unit : text) {
        if (m_replacementStarts.test(unit)) {
            ReplacePairs(text, m_replacements);
            return;
        }
    }
}

void CTranslateAscii::ApplyExpansions(std::u16string& text) const {
    ReplacePairs(text, m_expansions);
}

std::u16string CTranslateAscii::SortKey(std::u16string_view text) const {
    if (m_expansions.empty() && m_replacements.empty())
        return TranslateChars(text, m_order);
    std::u16string work(text);
    // Replacements go first so that a character they bring in can still be expanded.
    ApplyReplacements(work);
    ApplyExpansions(work);
    return TranslateChars(work, m_order);
}

// Expansions are left out, so a character that sorts as two still has a single weight, and this
// key can be shorter than the sort key.
std::u16string CTranslateAscii::SecondaryKey(std::u16string_view text) const {
    if (m_replacements.empty())
        return TranslateChars(text, m_weight);
    std::u16string work(text);
    ApplyReplacements(work);
    return TranslateChars(work, m_weight);
}

std::u16string CTranslateAscii::IndexLetter(std::u16string_view text) const {
    std::u16string work(text);
    ApplyReplacements(work);
    if (work.empty())
        work = u" "; // an empty text is filed under the entry of the blank
    const int code = CodeOfUnit(work[0]);
    if (code < 0) {
        // A character outside Windows-1252 has no entry: it is its own letter.
        const bool pair = work[0] >= 0xD800 && work[0] < 0xDC00 && work.size() > 1 &&
                          work[1] >= 0xDC00 && work[1] < 0xE000;
        return work.substr(0, pair ? 2 : 1);
    }
    const auto entry = static_cast<uint8_t>(m_indexLetter[static_cast<std::size_t>(code)]);
    return std::u16string(1, CharOfCode(entry));
}

int CTranslateAscii::Compare(std::u16string_view a, std::u16string_view b, bool ignoreCase) const {
    if (a == b)
        return 0;
    const std::u16string keyA = ignoreCase ? SortKey(CollationText::Upper(a)) : SortKey(a);
    const std::u16string keyB = ignoreCase ? SortKey(CollationText::Upper(b)) : SortKey(b);
    // char16_t compares unsigned, so the keys' own ordering is the unit order the keys need.
    const int order = keyA.compare(keyB);
    // Different texts can give 0, for instance when AddSame gave their characters one order value.
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

std::u16string CTranslateAscii::Translate(std::u16string_view text) const {
    return TranslateChars(text, m_order);
}
