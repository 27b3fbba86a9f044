/*
 * Splits HTML into tokens on demand, without building a tree. Next() clears the last token, then
 * looks at the character at m_pos and the one after it to choose a reader; that reader fills the
 * token fields and leaves m_pos just past what it consumed. The constructor already reads the
 * first token, so callers test AtEnd() first and call Next() after using a token. At the end the
 * fields stay cleared, which looks like an empty text token, so only AtEnd() tells the two apart.
 */
#include "foundation/HtmlTagScanner.h"

#include "platform/base/Ascii.h"

#include <algorithm>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Ascii::Lower(x) == Ascii::Lower(y);
           });
}

// The index accessors return references, so an index out of range needs a string that outlives the
// call.
const std::string EmptyText;

} // namespace

HtmlTagScanner::HtmlTagScanner(std::string_view html) : m_html(html) {
    Next();
}

const std::string& HtmlTagScanner::AttributeName(std::size_t index) const {
    return index < m_attributes.size() ? m_attributes[index].Name : EmptyText;
}

const std::string& HtmlTagScanner::AttributeValue(std::size_t index) const {
    return index < m_attributes.size() ? m_attributes[index].Value : EmptyText;
}

std::string HtmlTagScanner::AttributeValue(std::string_view name) const {
    for (const Attribute& attribute : m_attributes)
        if (SameLetters(attribute.Name, name))
            return attribute.Value;
    return {};
}

void HtmlTagScanner::Clear() {
    m_kind = Kind::Text;
    m_selfClosing = false;
    m_name.clear();
    m_text = {};
    m_attributes.clear();
}

void HtmlTagScanner::Next() {
    Clear();
    // Goes round again only after a declaration or comment, which yields no token; the other
    // branches return with one.
    while (m_pos < m_html.size()) {
        if (m_html[m_pos] != '<') {
            ReadText();
            return;
        }
        const char after = m_pos + 1 < m_html.size() ? m_html[m_pos + 1] : '\0';
        if (after == '!' || after == '?') {
            SkipMarkupDeclaration();
            continue;
        }
        if (after == '/') {
            ReadEndTag();
            return;
        }
        if (IsLetter(after)) {
            ReadStartTag();
            return;
        }
        // ReadText searches from the character after m_pos, so this "<" does not stop it at once:
        // "a < b" gives the two text tokens "a " and "< b".
        ReadText(); // a lone "<" is text
        return;
    }
    m_atEnd = true;
}

void HtmlTagScanner::SkipMarkupDeclaration() {
    const bool comment = m_html.substr(m_pos, 4) == "<!--";
    // A comment may contain ">", so it runs to "-->"; other declarations end at the first ">".
    const std::size_t close = comment ? m_html.find("-->", m_pos + 4) : m_html.find('>', m_pos + 2);
    if (close == std::string_view::npos)
        m_pos = m_html.size();
    else
        m_pos = close + (comment ? 3 : 1);
}

void HtmlTagScanner::ReadText() {
    const std::size_t start = m_pos;
    std::size_t end = m_html.find('<', m_pos + 1);
    if (end == std::string_view::npos)
        end = m_html.size();
    m_text = m_html.substr(start, end - start);
    m_pos = end;
}

void HtmlTagScanner::ReadEndTag() {
    m_kind = Kind::EndTag;
    m_pos += 2;
    m_name = ReadName();
    // Whatever follows the name is dropped up to ">": "</p class=x>" is an end tag "p" without
    // attributes.
    const std::size_t close = m_html.find('>', m_pos);
    m_pos = close == std::string_view::npos ? m_html.size() : close + 1;
}

void HtmlTagScanner::ReadStartTag() {
    m_kind = Kind::StartTag;
    ++m_pos;
    m_name = ReadName();
    ReadAttributes();
}

std::string HtmlTagScanner::ReadName() {
    std::string name;
    while (m_pos < m_html.size()) {
        const char c = m_html[m_pos];
        // Stopping at "/" makes "<br/>" give the name "br" and leaves the slash for
        // ReadAttributes, which sets m_selfClosing from it.
        if (IsBlank(c) || c == '>' || c == '/' || c == '=')
            break;
        name += Ascii::Lower(c);
        ++m_pos;
    }
    return name;
}

void HtmlTagScanner::SkipBlanks() {
    while (m_pos < m_html.size() && IsBlank(m_html[m_pos]))
        ++m_pos;
}

void HtmlTagScanner::ReadAttributes() {
    while (true) {
        SkipBlanks();
        if (m_pos >= m_html.size())
            return;
        const char c = m_html[m_pos];
        if (c == '>') {
            ++m_pos;
            return;
        }
        if (c == '/') {
            ++m_pos;
            SkipBlanks();
            // A slash closes the tag only when ">" follows, blanks allowed between; otherwise it
            // is skipped, so "<a / b>" still has the attribute "b".
            if (m_pos < m_html.size() && m_html[m_pos] == '>') {
                m_selfClosing = true;
                ++m_pos;
                return;
            }
            continue;
        }
        Attribute attribute;
        const std::size_t start = m_pos;
        // An "=" in first place counts as part of the name: "=a=b" is the name "=a" with the value
        // "b". Since blanks, ">" and "/" were dealt with above, at least one character is taken
        // here, so the outer loop moves forward.
        while (m_pos < m_html.size() && !IsBlank(m_html[m_pos]) && m_html[m_pos] != '>' &&
               m_html[m_pos] != '/' && (m_html[m_pos] != '=' || m_pos == start))
            ++m_pos;
        attribute.Name = std::string(m_html.substr(start, m_pos - start));
        SkipBlanks();
        if (m_pos < m_html.size() && m_html[m_pos] == '=') {
            ++m_pos;
            SkipBlanks();
            attribute.Value = ReadValue();
        }
        // An attribute without "=" is kept with an empty value, so it shows by index, while a
        // lookup by name gives "" just as for an absent one.
        m_attributes.push_back(std::move(attribute));
    }
}

std::string HtmlTagScanner::ReadValue() {
    if (m_pos >= m_html.size())
        return {};
    const char quote = m_html[m_pos];
    if (quote == '"' || quote == '\'') {
        // Inside quotes only the same quote character ends the value, so ">" and the other kind of
        // quote belong to it.
        const std::size_t start = m_pos + 1;
        const std::size_t close = m_html.find(quote, start);
        const std::size_t end = close == std::string_view::npos ? m_html.size() : close;
        m_pos = close == std::string_view::npos ? m_html.size() : close + 1;
        return std::string(m_html.substr(start, end - start));
    }
    const std::size_t start = m_pos;
    // "/" does not end an unquoted value: "<a href=x/>" gives "x/" and the tag is not
    // self-closing.
    while (m_pos < m_html.size() && !IsBlank(m_html[m_pos]) && m_html[m_pos] != '>')
        ++m_pos;
    return std::string(m_html.substr(start, m_pos - start));
}
