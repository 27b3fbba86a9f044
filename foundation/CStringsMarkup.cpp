// The markup and encoding members of CStrings: escaping for HTML, XML, URLs and JavaScript,
// character references, tags and memo line breaks.
#include "foundation/CStrings.h"

#include "foundation/Escape.h"
#include "platform/base/Ascii.h"
#include "platform/base/Utf8.h"

#include <cstdio>

namespace {

// Position of an ASCII needle in text ignoring ASCII case, from byte offset from.
std::size_t FindAsciiNoCase(std::string_view text, std::string_view needle, std::size_t from = 0) {
    if (needle.size() > text.size())
        return std::string_view::npos;
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() && Ascii::Lower(text[i + k]) == needle[k])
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

} // namespace

// The escaping members are the Escape module's variants under their long-standing names.
std::string CStrings::HTMLEncode(std::string_view text) const {
    return Escape::Quotes(Escape::TmgBrackets(text));
}

std::string CStrings::HTMLText(std::string_view text) const {
    return Escape::HtmlKeepingReferences(text);
}

std::string CStrings::XMLEncode(std::string_view text, bool quotes) const {
    return quotes ? Escape::XmlAttribute(text) : Escape::XmlText(text);
}

std::string CStrings::XMLText(std::string_view text) const {
    return Escape::XmlCharacterData(text);
}

std::string CStrings::XMLTextContent(std::string_view text, bool& wrap) const {
    return Escape::XmlCharacterDataContent(text, wrap);
}

std::string CStrings::URLEncode(std::string_view text) const {
    return Escape::Url(text);
}

std::string CStrings::JSEscape(std::string_view text) const {
    return Escape::JavaScriptString(text);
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
