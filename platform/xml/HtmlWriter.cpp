/*
 * Builds an HTML string from a sequence of element, attribute and text calls. A start tag is held
 * back after StartElement so that attributes can still be added or replaced; the next child
 * element, non-empty text or EndElement writes it out. The stack of open names supplies the end
 * tags, so StartElement and EndElement calls must balance. Attribute values are entity-escaped
 * first, then percent-escaped if they are URIs, and quoted last.
 */
#include "platform/xml/HtmlWriter.h"

#include "platform/base/Ascii.h"

#include <cstdio>

namespace {

// Entity escaping of text and attribute values in an HTML result document.
void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up pass the 0x20 test below and are copied as
        // they are instead of becoming numeric references.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            // HTML 4's "&{...}" script entity is kept whole inside attribute values.
            if (attribute && i + 1 < text.size() && text[i + 1] == '{') {
                const std::size_t close = text.find('}', i);
                if (close != std::string_view::npos) {
                    // In "a&{b}c" i is 1 and close is 4, so the four characters "&{b}" are copied;
                    // the loop's increment then goes on at "c". Without a closing brace the
                    // ampersand is escaped as usual.
                    out.append(text.substr(i, close + 1 - i));
                    i = close;
                    break;
                }
            }
            out += "&amp;";
            break;
        default:
            if (c >= 0x20 || c == '\n' || c == '\t' || c == '\r') {
                out += static_cast<char>(c);
            } else {
                char number[8];
                std::snprintf(number, sizeof number, "&#%d;", c);
                out += number;
            }
        }
    }
}

// Percent-escaping of URI attribute values: the unreserved characters of RFC 2396 and the
// listed ones stay.
std::string EscapeUri(std::string_view value) {
    // The value is already entity-escaped here, so "&", "#" and ";" must stay or "&amp;" would be
    // broken. Keeping "%" leaves an existing "%20" from turning into "%2520".
    return Ascii::PercentEncode(value, "-_.!~*'()@/:=?;#%&,+<>");
}

// Double quotes unless the value holds one; both kinds of quote give "&quot;".
void AppendQuoted(std::string& out, std::string_view value) {
    if (value.find('"') == std::string_view::npos) {
        out += '"';
        out.append(value);
        out += '"';
    } else if (value.find('\'') == std::string_view::npos) {
        out += '\'';
        out.append(value);
        out += '\'';
    } else {
        out += '"';
        for (const char c : value) {
            if (c == '"')
                out += "&quot;";
            else
                out += c;
        }
        out += '"';
    }
}

bool IsUriAttribute(std::string_view element, std::string_view name) {
    return Ascii::EqualsNoCase(name, "href") || Ascii::EqualsNoCase(name, "action") ||
           Ascii::EqualsNoCase(name, "src") ||
           (Ascii::EqualsNoCase(name, "name") && Ascii::EqualsNoCase(element, "a"));
}

// Elements written without an end tag when they have no content: the empty elements of
// HTML 4, and li, whose end tag libxml2's element table marks as one to leave out.
bool OmitsEmptyEndTag(std::string_view element) {
    static constexpr std::string_view names[] = {"li",      "area",  "base", "basefont", "br",
                                                 "col",     "frame", "hr",   "img",      "input",
                                                 "isindex", "link",  "meta", "param"};
    for (std::string_view name : names)
        if (Ascii::EqualsNoCase(element, name))
            return true;
    return false;
}

} // namespace

void HtmlWriter::StartElement(std::string_view name) {
    // Must run before the push: FlushStartTag takes its name from the top of the stack and would
    // otherwise write the parent's tag under the child's name.
    FlushStartTag();
    m_open.push_back(name);
    m_startTagPending = true;
}

// Call this before any content is added; once the start tag is out, a stored attribute waits for
// the next element's tag. Names are compared with case, and a replaced value keeps its first
// position.
void HtmlWriter::Attribute(std::string_view name, std::string value) {
    for (auto& [existing, text] : m_attributes) {
        if (existing == name) {
            text = std::move(value);
            return;
        }
    }
    m_attributes.emplace_back(name, std::move(value));
}

void HtmlWriter::FlushStartTag() {
    if (!m_startTagPending)
        return;
    m_startTagPending = false;
    const std::string_view element = m_open.back();
    m_out += '<';
    m_out += element;
    for (const auto& [name, value] : m_attributes)
        WriteAttribute(element, name, value);
    m_attributes.clear();
    m_out += '>';
}

void HtmlWriter::WriteAttribute(std::string_view element, std::string_view name,
                                const std::string& value) {
    m_out += ' ';
    m_out += name;
    m_out += '=';
    std::string escaped;
    AppendEscaped(escaped, value, true);
    if (IsUriAttribute(element, name)) {
        // Leading white space of a URI is dropped, so "  a b" becomes "a%20b". An empty or
        // all-blank value has nothing to escape and is written as it stands below.
        const std::size_t start = escaped.find_first_not_of(" \t\n\r");
        if (start != std::string::npos) {
            AppendQuoted(m_out, EscapeUri(std::string_view(escaped).substr(start)));
            return;
        }
    }
    AppendQuoted(m_out, escaped);
}

void HtmlWriter::EndElement() {
    // A start tag still pending means the element has no content: an empty br gives "<br>", an
    // empty p "<p></p>", and li with text keeps its end tag.
    if (m_startTagPending && OmitsEmptyEndTag(m_open.back())) {
        FlushStartTag();
        m_open.pop_back();
        return;
    }
    FlushStartTag();
    m_out += "</";
    m_out += m_open.back();
    m_out += '>';
    m_open.pop_back();
}

void HtmlWriter::Text(std::string_view text) {
    // Returning before the flush keeps the element empty, so EndElement can still leave out its
    // end tag.
    if (text.empty())
        return;
    FlushStartTag();
    AppendEscaped(m_out, text, false);
}

void HtmlWriter::Raw(std::string_view text) {
    if (text.empty())
        return;
    FlushStartTag();
    m_out.append(text);
}
