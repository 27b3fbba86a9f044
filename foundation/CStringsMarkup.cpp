// The markup and encoding members of CStrings: escaping for HTML, XML, URLs and JavaScript,
// character references, tags and memo line breaks.
#include "foundation/CStrings.h"

#include "foundation/Escape.h"
#include "platform/base/Ascii.h"
#include "platform/base/TextNoCase.h"
#include "platform/base/Utf8.h"

#include <cstdio>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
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

// Double quotes become single ones and angle brackets are dropped, so the value cannot close the
// attribute early: title with a "b" <c> gives title="a 'b' c". The name and any ampersands are
// copied as they are.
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
    // The single pass looks only at input characters, so the percent sign of an inserted %20 is
    // not escaped again: "5% a" becomes "5%25%20a". An escape already present in the text is
    // escaped once more, %20 to %2520.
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
    return Escape::DecodeReferences(text, Escape::References::Decimal);
}

std::string CStrings::DecodeCharReferences(std::string_view text) const {
    return Escape::DecodeReferences(text, Escape::References::Numeric);
}

std::string CStrings::RemoveSupNumbers(std::string_view text) const {
    // Footnote marks: "<sup>", one or more digits or commas, "</sup>", in any letter case.
    std::size_t at = Text::FindNoCase(text, "<sup>");
    if (at == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    // Marks the end of the input already dealt with; the text between it and a removed mark is
    // appended when that mark is found, the remainder after the loop.
    std::size_t copied = 0;
    while (at != std::string_view::npos) {
        std::size_t i = at + 5;
        while (i < text.size() && (IsDigit(text[i]) || text[i] == ','))
            ++i;
        // A candidate that fails the test below stays in the text, and the search resumes just
        // behind its opening bracket. "a<sup>1,2</sup>b" passes: at is 1, i stops at 9, copied
        // becomes 15 and the result is "ab". "<sup>2nd</sup>" and an empty pair stay.
        std::size_t next = at + 1;
        if (i > at + 5 && Text::FindNoCase(text.substr(i, 6), "</sup>") == 0) {
            out.append(text.substr(copied, at - copied));
            copied = i + 6;
            next = copied;
        }
        at = Text::FindNoCase(text, "<sup>", next);
    }
    out.append(text.substr(copied));
    return out;
}

std::string CStrings::StripTags(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    int depth = 0;
    // The depth rises before the copy test and falls after it, so both brackets go with their tag.
    // Nested brackets must all close before text is copied again; a closing bracket outside a tag
    // is kept.
    for (char c : text) {
        if (c == '<')
            ++depth;
        if (depth == 0)
            out += c;
        if (c == '>' && depth > 0)
            --depth;
    }
    // Equal size means that nothing was removed, and such text is returned untrimmed.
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
        // Tags are copied without counting, even past the limit, so that closing tags survive:
        // "<b>Hello</b>" with maxChars 2 gives "<b>He</b>". The limit counts decoded characters,
        // not bytes.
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
    std::size_t body = Text::FindNoCase(html, "<body");
    if (body == std::string_view::npos)
        return std::string(html);
    // The tag is matched without its bracket because attributes may follow; the content starts
    // after the bracket found here.
    std::size_t close = html.find('>', body);
    if (close == std::string_view::npos)
        return std::string(html);
    std::string_view content = html.substr(close + 1);
    std::size_t end = Text::FindNoCase(content, "</body>");
    if (end != std::string_view::npos)
        content = content.substr(0, end);
    return std::string(content);
}

bool CStrings::ContainsHTML(std::string_view text) const {
    // Only these four marks count, in any letter case.
    for (std::string_view mark : {"<p>", "<div", "<br>", "<b>"})
        if (Text::FindNoCase(text, mark) != std::string_view::npos)
            return true;
    return false;
}

std::string CStrings::MemoToHTML(std::string_view text, bool isHTML,
                                 std::string_view tagClose) const {
    std::string out;
    out.reserve(text.size() + 16);
    bool escaped = false;
    for (char c : text) {
        // CR makes the break and LF is dropped, so a CR LF pair gives one break, not two. tagClose
        // must supply the closing bracket of the tag.
        if (!isHTML && c == '\r') {
            out += "\r\n<br";
            out += tagClose;
            continue; // a pending escape carries on to the next character
        }
        if (!isHTML && c == '\n')
            continue;
        // An unescaped backslash is dropped and the character after it is kept, so a doubled
        // backslash yields one. This applies when isHTML is set too.
        if (c == '\\' && !escaped) {
            escaped = true;
            continue;
        }
        escaped = false;
        out += c;
    }
    return out;
}
