#include "foundation/Escape.h"

#include "platform/base/Ascii.h"
#include "platform/base/Utf8.h"

#include <cstdint>
#include <utility>

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& out, unsigned value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += HexDigits[(value >> shift) & 0xF];
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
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

// Each listed character replaced by its entity; every other byte copied.
template <typename EntityOf>
std::string ReplaceCharacters(std::string_view text, EntityOf entityOf) {
    std::string out;
    out.reserve(text.size() + 16);
    for (const char c : text) {
        const std::string_view entity = entityOf(c);
        if (entity.empty())
            out += c;
        else
            out += entity;
    }
    return out;
}

std::string XmlEntities(std::string_view text, bool quotes) {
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

// A numeric character reference "&#digits;" (or, when hexAllowed, "&#xhex;" with a lower-case
// x) at text[at]. On success returns its length and sets value, saturated above 0x10FFFF.
std::size_t MatchNumericReference(std::string_view text, std::size_t at, bool hexAllowed,
                                  char32_t& value) {
    std::size_t i = at + 2;
    if (i > text.size() || text[at] != '&' || text[at + 1] != '#')
        return 0;
    const bool hex = hexAllowed && i < text.size() && text[i] == 'x';
    if (hex)
        ++i;
    const std::size_t digitsStart = i;
    uint64_t number = 0;
    while (i < text.size() && (hex ? IsHexDigit(text[i]) : IsDigit(text[i]))) {
        number = number * (hex ? 16 : 10) + static_cast<uint64_t>(Ascii::HexDigitValue(text[i]));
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

// The numeric reference at text[at], with the low half that follows a high surrogate (as
// UTF-16 based programs write characters above U+FFFF). Returns its length, 0 when there is
// none or it names no character (a lone surrogate, a value beyond U+10FFFF).
std::size_t MatchCharacter(std::string_view text, std::size_t at, bool hexAllowed,
                           char32_t& value) {
    std::size_t length = MatchNumericReference(text, at, hexAllowed, value);
    if (length == 0)
        return 0;
    char32_t low = 0;
    std::size_t lowLength = 0;
    if (IsHighSurrogate(value))
        lowLength = MatchNumericReference(text, at + length, hexAllowed, low);
    if (lowLength > 0 && IsLowSurrogate(low)) {
        value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
        length += lowLength;
    }
    const bool isCharacter = value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
    return isCharacter ? length : 0;
}

// The length of one of XML's five named references at text[at], 0 when none is there.
std::size_t MatchXmlReference(std::string_view text, std::size_t at, char& character) {
    static constexpr std::pair<std::string_view, char> Named[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& [reference, named] : Named) {
        if (text.substr(at).starts_with(reference)) {
            character = named;
            return reference.size();
        }
    }
    return 0;
}

} // namespace

namespace Escape {

std::string HtmlKeepingReferences(std::string_view text) {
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

std::string HtmlAttribute(std::string_view text) {
    return ReplaceCharacters(text, [](char c) -> std::string_view {
        switch (c) {
        case '"':
            return "&quot;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        default:
            return {};
        }
    });
}

std::string TmgBrackets(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '<' || c == '>') {
            // A doubled bracket stands for one bracket.
            if (i + 1 < text.size() && text[i + 1] == c)
                ++i;
            out += c == '<' ? "&lt;" : "&gt;";
        } else {
            out += c;
        }
    }
    return out;
}

std::string Quotes(std::string_view text) {
    return ReplaceCharacters(text,
                             [](char c) -> std::string_view { return c == '"' ? "&quot;" : ""; });
}

std::string AmpersandsAndQuotes(std::string_view text) {
    return ReplaceCharacters(text, [](char c) -> std::string_view {
        return c == '&' ? "&amp;" : c == '"' ? "&quot;" : "";
    });
}

std::string XmlText(std::string_view text) {
    return XmlEntities(text, false);
}

std::string XmlAttribute(std::string_view text) {
    return XmlEntities(text, true);
}

std::string XmlCharacterData(std::string_view text) {
    bool wrap = false;
    std::string out = XmlCharacterDataContent(text, wrap);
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

std::string XmlCharacterDataContent(std::string_view text, bool& wrap) {
    std::string out;
    out.reserve(text.size() + 16);
    wrap = false;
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
    return out;
}

std::string Url(std::string_view text) {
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

std::string JavaScriptString(std::string_view text) {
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

std::string ScriptArgumentInAttribute(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
        case '"': // shows as an apostrophe, as it always has
        case '\'':
            out += "\\'";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '<':
            out += "\\x3C";
            break;
        // The attribute is HTML: an entity in the text must reach the script as written.
        case '&':
            out += "&amp;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string DecodeReferences(std::string_view text, References which) {
    std::size_t amp = text.find('&');
    if (amp == std::string_view::npos)
        return std::string(text);
    const bool hexAllowed = which != References::Decimal;
    const bool named = which == References::NumericAndXml;
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (; amp != std::string_view::npos; amp = text.find('&', amp)) {
        char32_t value = 0;
        char character = 0;
        std::size_t length = MatchCharacter(text, amp, hexAllowed, value);
        if (length == 0 && named)
            length = MatchXmlReference(text, amp, character);
        if (length == 0) {
            ++amp; // not a reference, or one that names no character: stays as written
            continue;
        }
        out.append(text.substr(copied, amp - copied));
        if (character != 0)
            out += character;
        else
            Utf8::Append(out, value);
        amp += length;
        copied = amp;
    }
    out.append(text.substr(copied));
    return out;
}

} // namespace Escape
