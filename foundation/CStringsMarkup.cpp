// The markup and encoding members of CStrings: escaping for HTML, XML, URLs and JavaScript,
// character references, tags and memo line breaks.
#include "foundation/CStrings.h"

#include "platform/base/Utf8.h"

#include <cstdio>

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& out, unsigned value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += HexDigits[(value >> shift) & 0xF];
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// Position of an ASCII needle in text ignoring ASCII case, from byte offset from.
std::size_t FindAsciiNoCase(std::string_view text, std::string_view needle, std::size_t from = 0) {
    if (needle.size() > text.size())
        return std::string_view::npos;
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() && AsciiLower(text[i + k]) == needle[k])
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string_view::npos;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
    if (IsDigit(c))
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// A numeric character reference "&#digits;" (or, when hexAllowed, "&#xhex;" with a lower-case
// x) at text[at]. On success returns its length and sets value, saturated above 0x10FFFF.
std::size_t MatchReference(std::string_view text, std::size_t at, bool hexAllowed,
                           char32_t& value) {
    std::size_t i = at + 2;
    if (i > text.size() || text[at] != '&' || text[at + 1] != '#')
        return 0;
    bool hex = hexAllowed && i < text.size() && text[i] == 'x';
    if (hex)
        ++i;
    std::size_t digitsStart = i;
    uint64_t number = 0;
    while (i < text.size() && (hex ? IsHexDigit(text[i]) : IsDigit(text[i]))) {
        number = number * (hex ? 16 : 10) + static_cast<uint64_t>(HexValue(text[i]));
        if (number > 0x10FFFF)
            number = 0x110000;
        ++i;
    }
    if (i == digitsStart || i >= text.size() || text[i] != ';')
        return 0;
    value = static_cast<char32_t>(number);
    return i + 1 - at;
}

bool IsHighSurrogate(char32_t cp) {
    return cp >= 0xD800 && cp <= 0xDBFF;
}

bool IsLowSurrogate(char32_t cp) {
    return cp >= 0xDC00 && cp <= 0xDFFF;
}

// Decodes numeric references in one pass. A reference that names no character (a lone
// surrogate, a value beyond U+10FFFF) stays as written; a pair of references to a high and a
// low surrogate, as UTF-16 based programs write characters above U+FFFF, becomes the one
// character they stand for.
std::string DecodeReferences(std::string_view text, bool hexAllowed) {
    std::size_t amp = text.find("&#");
    if (amp == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    while (amp != std::string_view::npos) {
        char32_t value = 0;
        std::size_t length = MatchReference(text, amp, hexAllowed, value);
        std::size_t next = amp + 1;
        if (length > 0) {
            char32_t low = 0;
            std::size_t lowLength = 0;
            if (IsHighSurrogate(value))
                lowLength = MatchReference(text, amp + length, hexAllowed, low);
            if (lowLength > 0 && IsLowSurrogate(low)) {
                value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
                length += lowLength;
            }
            bool isCharacter = value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
            if (isCharacter) {
                out.append(text.substr(copied, amp - copied));
                Utf8::Append(out, value);
                copied = amp + length;
            }
            next = amp + length;
        }
        amp = text.find("&#", next);
    }
    out.append(text.substr(copied));
    return out;
}

// A character reference ("&#233;", "&#xE9;", "&amp;") at text[at].
bool IsCharacterReference(std::string_view text, std::size_t at) {
    std::size_t i = at + 1;
    const bool numeric = i < text.size() && text[i] == '#';
    bool hex = false;
    if (numeric) {
        ++i;
        hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex)
            ++i;
    }
    const std::size_t start = i;
    while (i < text.size() && i - start < 32) {
        const char c = text[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!(numeric ? (hex ? IsHexDigit(c) : IsDigit(c)) : (letter || IsDigit(c))))
            break;
        ++i;
    }
    return i > start && i < text.size() && text[i] == ';';
}

} // namespace

std::string CStrings::HTMLEncode(std::string_view text) const {
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '<' || c == '>') {
            // A doubled bracket stands for one bracket.
            if (i + 1 < text.size() && text[i + 1] == c)
                ++i;
            out += c == '<' ? "&lt;" : "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else {
            out += c;
        }
    }
    return out;
}

std::string CStrings::HTMLText(std::string_view text) const {
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '&':
            out += IsCharacterReference(text, i) ? "&" : "&amp;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string CStrings::XMLEncode(std::string_view text, bool quotes) const {
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            if (quotes)
                out += "&quot;";
            else
                out += c;
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::string CStrings::AttributeText(std::string_view name, std::string_view value) const {
    std::string out(name);
    out += "=\"";
    for (char c : value) {
        if (c == '"')
            out += '\'';
        else if (c != '<' && c != '>')
            out += c;
    }
    out += '"';
    return out;
}

std::string CStrings::EscapeBlanksAndPercents(std::string_view text) const {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == ' ')
            out += "%20";
        else if (c == '%')
            out += "%25";
        else
            out += c;
    }
    return out;
}

std::string CStrings::XMLText(std::string_view text) const {
    std::string out;
    out.reserve(text.size() + 16);
    bool wrap = false;
    bool dropped = false;
    std::size_t stretch = 0; // start of the pending run that needs nothing
    for (std::size_t pos = 0; pos < text.size();) {
        auto byte = static_cast<unsigned char>(text[pos]);
        if (byte >= 0x20 && byte < 0x7F) {
            if (byte == '&' || byte == '<')
                wrap = true;
            ++pos;
            continue;
        }
        if (byte == '\n' || byte == '\r') {
            ++pos;
            continue;
        }
        // C0 and C1 controls other than TAB are dropped: no page has a use for them. DEL,
        // TAB and everything beyond ASCII travel as one decimal reference per character;
        // bytes that are not UTF-8 arrive here as U+FFFD.
        out.append(text.substr(stretch, pos - stretch));
        char32_t cp = Utf8::Decode(text, pos);
        stretch = pos;
        if ((cp < 0x20 && cp != '\t') || (cp >= 0x80 && cp <= 0x9F)) {
            dropped = true;
            continue;
        }
        out += "&#";
        out += std::to_string(static_cast<uint32_t>(cp));
        out += ';';
        wrap = true;
    }
    if (text.find("]]>") != std::string_view::npos)
        wrap = true;
    if (!wrap && !dropped)
        return std::string(text);
    out.append(text.substr(stretch));
    if (!wrap)
        return out;
    // "]]>" would end the section early: split it across two sections.
    std::string wrapped = "<![CDATA[";
    wrapped.reserve(out.size() + 12);
    for (std::size_t from = 0;;) {
        std::size_t end = out.find("]]>", from);
        if (end == std::string::npos) {
            wrapped.append(out, from);
            break;
        }
        wrapped.append(out, from, end + 2 - from);
        wrapped += "]]><![CDATA[";
        from = end + 2;
    }
    wrapped += "]]>";
    return wrapped;
}

std::string CStrings::URLEncode(std::string_view text) const {
    static constexpr std::string_view Unreserved =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!$()*,-.[^]_{|}~";
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t stretch = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        char c = text[pos];
        if (Unreserved.find(c) != std::string_view::npos) {
            ++pos;
            continue;
        }
        out.append(text.substr(stretch, pos - stretch));
        if (c == ' ') {
            out += '+';
            ++pos;
        } else {
            for (char b : Utf8::Encode(Utf8::Decode(text, pos))) {
                out += '%';
                AppendHex(out, static_cast<unsigned char>(b), 2);
            }
        }
        stretch = pos;
    }
    out.append(text.substr(stretch));
    return out;
}

std::string CStrings::JSEscape(std::string_view text) const {
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t stretch = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        auto byte = static_cast<unsigned char>(text[pos]);
        // "<" is escaped as well, so "</script>" or "<!--" in a value cannot end or disturb
        // a script element that holds the generated data.
        if (byte >= 32 && byte <= 126 && byte != '"' && byte != '\\' && byte != '<') {
            ++pos;
            continue;
        }
        out.append(text.substr(stretch, pos - stretch));
        char32_t cp = Utf8::Decode(text, pos);
        if (cp == '"') {
            out += "\\\"";
        } else if (cp < 128 || (cp >= 160 && cp <= 255)) {
            out += "\\x";
            AppendHex(out, cp, 2);
        } else if (cp < 0x10000) {
            out += "\\u";
            AppendHex(out, cp, 4);
        } else {
            // JavaScript strings are UTF-16: a character above U+FFFF is a surrogate pair.
            char32_t v = cp - 0x10000;
            out += "\\u";
            AppendHex(out, 0xD800 + (v >> 10), 4);
            out += "\\u";
            AppendHex(out, 0xDC00 + (v & 0x3FF), 4);
        }
        stretch = pos;
    }
    out.append(text.substr(stretch));
    return out;
}

std::string CStrings::DecodeDecimalReferences(std::string_view text) const {
    return DecodeReferences(text, false);
}

std::string CStrings::DecodeCharReferences(std::string_view text) const {
    return DecodeReferences(text, true);
}

std::string CStrings::RemoveSupNumbers(std::string_view text) const {
    // Footnote marks: "<sup>", one or more digits or commas, "</sup>", in any letter case.
    std::size_t at = FindAsciiNoCase(text, "<sup>");
    if (at == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    while (at != std::string_view::npos) {
        std::size_t i = at + 5;
        while (i < text.size() && (IsDigit(text[i]) || text[i] == ','))
            ++i;
        std::size_t next = at + 1;
        if (i > at + 5 && FindAsciiNoCase(text.substr(i, 6), "</sup>") == 0) {
            out.append(text.substr(copied, at - copied));
            copied = i + 6;
            next = copied;
        }
        at = FindAsciiNoCase(text, "<sup>", next);
    }
    out.append(text.substr(copied));
    return out;
}

std::string CStrings::StripTags(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    int depth = 0;
    for (char c : text) {
        if (c == '<')
            ++depth;
        if (depth == 0)
            out += c;
        if (c == '>' && depth > 0)
            --depth;
    }
    if (out.size() == text.size())
        return out;
    return std::string(Trim(out));
}

std::string CStrings::TruncateVisible(std::string_view html, int maxChars) const {
    std::string out;
    out.reserve(html.size());
    int depth = 0;
    int visible = 0;
    for (std::size_t pos = 0; pos < html.size();) {
        std::size_t start = pos;
        char32_t cp = Utf8::Decode(html, pos);
        if (cp == '<')
            ++depth;
        if (depth > 0) {
            out.append(html.substr(start, pos - start));
        } else if (visible < maxChars) {
            out.append(html.substr(start, pos - start));
            ++visible;
        }
        if (cp == '>' && depth > 0)
            --depth;
    }
    if (out.size() == html.size())
        return out;
    return std::string(Trim(out));
}

std::string CStrings::BodyContent(std::string_view html) const {
    std::size_t body = FindAsciiNoCase(html, "<body");
    if (body == std::string_view::npos)
        return std::string(html);
    std::size_t close = html.find('>', body);
    if (close == std::string_view::npos)
        return std::string(html);
    std::string_view content = html.substr(close + 1);
    std::size_t end = FindAsciiNoCase(content, "</body>");
    if (end != std::string_view::npos)
        content = content.substr(0, end);
    return std::string(content);
}

bool CStrings::ContainsHTML(std::string_view text) const {
    for (std::string_view mark : {"<p>", "<div", "<br>", "<b>"})
        if (FindAsciiNoCase(text, mark) != std::string_view::npos)
            return true;
    return false;
}

std::string CStrings::MemoToHTML(std::string_view text, bool isHTML,
                                 std::string_view tagClose) const {
    std::string out;
    out.reserve(text.size() + 16);
    bool escaped = false;
    for (char c : text) {
        if (!isHTML && c == '\r') {
            out += "\r\n<br";
            out += tagClose;
            continue; // a pending escape carries on to the next character
        }
        if (!isHTML && c == '\n')
            continue;
        if (c == '\\' && !escaped) {
            escaped = true;
            continue;
        }
        escaped = false;
        out += c;
    }
    return out;
}
