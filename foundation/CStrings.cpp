#include "foundation/CStrings.h"

#include <charconv>

#include "foundation/CaseMap.h"
#include "platform/base/Text.h"
#include "platform/base/Utf8.h"

#include <algorithm>

CStrings::CStrings() : m_case(CaseMap::Instance()) {}

std::string_view CStrings::Trim(std::string_view text) {
    return Text::TrimBlanks(text);
}

std::string CStrings::CrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

int32_t CStrings::LeadingNumber(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return 0;
    int32_t value = 0;
    std::from_chars(text.data() + start, text.data() + text.size(), value);
    return value;
}

void CStrings::AppendWithSeparator(std::string& text, std::string_view addition,
                                   std::string_view separator) const {
    if (addition.empty())
        return;
    if (!text.empty())
        text += separator;
    text += addition;
}

std::string CStrings::RemoveBracesEscaped(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    int depth = 0;
    bool escaped = false;
    bool dropped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool isEscaped = escaped;
        escaped = !isEscaped && c == '\\';
        if (c == '{' && !isEscaped) {
            ++depth;
            dropped = true;
        } else if (c == '}' && !isEscaped) {
            dropped = true;
            if (depth > 0 && --depth == 0 && !out.empty() && i + 1 < text.size() &&
                text[i + 1] == ' ')
                ++i; // the blank after a removed group would double the one before it
        } else if (depth == 0) {
            out += c;
        } else {
            dropped = true;
        }
    }
    if (!dropped)
        return out;
    return std::string(Trim(out));
}

std::string CStrings::TranslateChars(std::string_view text, const TranslationTable& table) const {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t start = pos;
        char32_t cp = Utf8::Decode(text, pos);
        int index = -1;
        if (cp >= 1 && cp <= 255) {
            index = static_cast<int>(cp);
        } else {
            // The letters of Windows-1252 that Unicode places above 255 use their ANSI slots.
            switch (cp) {
            case 0x0152:
                index = 140;
                break;
            case 0x0153:
                index = 156;
                break;
            case 0x0160:
                index = 138;
                break;
            case 0x0161:
                index = 154;
                break;
            case 0x0178:
                index = 159;
                break;
            case 0x017D:
                index = 142;
                break;
            case 0x017E:
                index = 158;
                break;
            default:
                break;
            }
        }
        if (index < 0)
            out.append(text.substr(start, pos - start));
        else
            Utf8::Append(out, table[static_cast<std::size_t>(index)]);
    }
    return out;
}

std::string CStrings::CollapseBlanks(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != ' ' || (!out.empty() && out.back() != ' '))
            out += c;
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::string CStrings::LowerCase(std::string_view text) const {
    return m_case.LowerSameLength(text);
}

std::string CStrings::RemoveCodesUpTo(std::string_view text, char32_t maxCode) const {
    if (maxCode < 0x80) {
        // Such a code is one byte, and no byte of a longer UTF-8 character is below 0x80.
        std::string out(text);
        std::erase_if(out, [maxCode](char c) { return static_cast<unsigned char>(c) <= maxCode; });
        return out;
    }
    std::string out;
    out.reserve(text.size());
    // The kept text goes out in runs, up to each code that is left out.
    std::size_t run = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const auto byte = static_cast<unsigned char>(text[pos]);
        const char32_t cp = byte < 0x80 ? (++pos, byte) : Utf8::Decode(text, pos);
        if (cp > maxCode)
            continue;
        out.append(text.substr(run, start - run));
        run = pos;
    }
    out.append(text.substr(run));
    return out;
}

namespace {

// The common walk of the split members. restInLast: the last allowed part takes the rest of
// the text. search is the text the separator is sought in (same byte positions as text).
int SplitWalk(std::string_view text, std::string_view search, std::vector<std::string>& parts,
              std::string_view separator, int maxParts, bool restInLast, bool trim) {
    if (separator.empty())
        return 0;
    if (maxParts == -1 || maxParts > static_cast<int>(parts.size()))
        maxParts = static_cast<int>(parts.size());
    auto store = [&](int i, std::string_view part) {
        parts[static_cast<std::size_t>(i)] = std::string(trim ? CStrings::Trim(part) : part);
    };
    std::size_t p = 0;
    int i = 0;
    while (i < maxParts) {
        std::size_t found = search.find(separator, p);
        if (found == std::string_view::npos) {
            if (p >= text.size())
                return i;
            store(i, text.substr(p));
            return i + 1;
        }
        if (found > p && restInLast && i == maxParts - 1)
            store(i, text.substr(p));
        else
            store(i, text.substr(p, found - p));
        p = found + separator.size();
        ++i;
    }
    return i;
}

void ClearParts(std::vector<std::string>& parts) {
    for (auto& part : parts)
        part.clear();
}

} // namespace

int CStrings::SplitInto(std::string_view text, std::vector<std::string>& parts,
                        std::string_view separator, int maxParts, bool clearFirst) const {
    if (clearFirst)
        ClearParts(parts);
    return SplitWalk(text, text, parts, separator, maxParts, false, false);
}

int CStrings::SplitRest(std::string_view text, std::vector<std::string>& parts,
                        std::string_view separator, int maxParts) const {
    ClearParts(parts);
    return SplitWalk(text, text, parts, separator, maxParts, true, false);
}

int CStrings::SplitUnescaped(std::string_view text, std::vector<std::string>& parts,
                             std::string_view separator, int maxParts) const {
    ClearParts(parts);
    if (separator.empty())
        return 0;
    // Blank out (with NUL bytes) the first character of every separator that follows a
    // backslash, so the search cannot see it; the parts are cut from the original text.
    std::size_t firstLength = 0;
    Utf8::Decode(separator, firstLength);
    std::string escapedFirst(1, '\\');
    escapedFirst.append(separator.substr(0, firstLength));
    std::string search(text);
    for (std::size_t at = search.find(escapedFirst); at != std::string::npos;
         at = search.find(escapedFirst, at + escapedFirst.size()))
        std::fill_n(search.begin() + static_cast<std::ptrdiff_t>(at + 1), firstLength, '\0');
    return SplitWalk(text, search, parts, separator, maxParts, true, false);
}

int CStrings::SplitTrimmed(std::string_view text, std::vector<std::string>& parts,
                           std::string_view separator, int maxParts) const {
    ClearParts(parts);
    return SplitWalk(text, text, parts, separator, maxParts, false, true);
}

std::string CStrings::Replace(std::string_view text, std::string_view find,
                              std::string_view replacement, int start, int count,
                              bool compareText) const {
    if (find.empty() || count <= 0)
        return std::string(text);
    std::size_t from = start < 2 ? 0 : Utf8::ByteOffset(text, static_cast<std::size_t>(start - 1));
    // Case-blind search runs over lower-cased copies that keep every byte offset, so the
    // result is cut from the original text and untouched characters keep their case.
    std::string lowerText, lowerFind;
    std::string_view searchText = text, key = find;
    if (compareText) {
        lowerText = m_case.LowerSameLength(text);
        lowerFind = m_case.LowerSameLength(find);
        searchText = lowerText;
        key = lowerFind;
    }
    std::size_t at = searchText.find(key, from);
    if (at == std::string_view::npos)
        return std::string(text);
    // One allocation of the final size: a growing result would be copied again and again.
    std::size_t size = text.size();
    if (replacement.size() > find.size()) {
        std::size_t matches = 0;
        for (std::size_t p = at; p != std::string_view::npos && matches < std::size_t(count);
             p = searchText.find(key, p + key.size()))
            ++matches;
        size += matches * (replacement.size() - find.size());
    }
    std::string out;
    out.reserve(size);
    std::size_t copied = 0;
    for (; at != std::string_view::npos && count > 0; at = searchText.find(key, at)) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
            ++at; // inside a character: not a match
            continue;
        }
        out.append(text.substr(copied, at - copied));
        out.append(replacement);
        at += find.size();
        copied = at;
        --count;
    }
    out.append(text.substr(copied));
    return out;
}

std::string CStrings::WrapIfNotEmpty(std::string_view prefix, std::string_view value,
                                     std::string_view suffix) const {
    if (value.empty())
        return {};
    std::string out;
    out.reserve(prefix.size() + value.size() + suffix.size());
    out.append(prefix).append(value).append(suffix);
    return out;
}

int CStrings::ListIndex(std::string_view list, std::string_view value, int notFound) const {
    int index = 0;
    std::size_t p = 0;
    while (true) {
        std::size_t sep = list.find("||", p);
        std::string_view item =
            list.substr(p, sep == std::string_view::npos ? std::string_view::npos : sep - p);
        if (m_case.EqualsIgnoreCase(item, value))
            return index;
        if (sep == std::string_view::npos)
            return notFound;
        p = sep + 2;
        ++index;
    }
}
