/*
 * Keeps two records of the same calls: a list that Print can replay as text, and a tree built
 * directly by small readers for names, attributes, references and raw markup. The stack m_open
 * ties the calls together, so an element opened by one of them can be closed by another. At the
 * first thing the readers do not accept, m_faithful turns false and the tree stops growing, while
 * recording goes on so that the text stays complete. Only Clear makes the builder faithful again.
 */
#include "foundation/XmlTreeBuilder.h"

#include "platform/base/Utf8.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// A colon and bytes from 0x80 up are not accepted here, so a name with either ends the faithful
// state instead of being read differently from a parser.
bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// Names the builder reads itself: plain ASCII names without a namespace prefix.
bool IsPlainName(std::string_view name) {
    if (name.empty() || !IsNameStart(name.front()))
        return false;
    for (char c : name)
        if (!IsNameChar(c))
            return false;
    return true;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsBlank(std::string_view text) {
    for (char c : text)
        if (!IsSpace(c))
            return false;
    return true;
}

// A character that may stand in a document.
bool IsXmlChar(uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Text as written that a parser takes without complaint: UTF-8 of characters allowed in a
// document.
bool IsDocumentText(std::string_view text) {
    // Control characters are refused in this pass; the costlier UTF-8 check runs only when some
    // byte is 0x80 or above.
    bool ascii = true;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            return false;
        if (byte >= 0x80)
            ascii = false;
    }
    if (ascii)
        return true;
    if (!Utf8::IsValid(text))
        return false;
    // U+FFFE and U+FFFF are no characters of a document.
    return text.find("\xEF\xBF\xBE") == std::string_view::npos &&
           text.find("\xEF\xBF\xBF") == std::string_view::npos;
}

// A parser's line ends: CR LF and a lone CR become LF.
void AppendLineEnds(std::string& out, std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        // With no CR left, min turns npos into the text's size, so the same append also takes the
        // last piece. "a\r\nb\rc" comes out as "a\nb\nc".
        const std::size_t cr = std::min(text.find('\r', pos), text.size());
        out.append(text.substr(pos, cr - pos));
        if (cr == text.size())
            break;
        out += '\n';
        pos = cr + 1;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
}

// Appends the reference that starts text ("&...;") as its character; false when it is no
// reference a document without a DTD may hold. used: its length.
bool AppendReference(std::string& out, std::string_view text, std::size_t& used) {
    const std::size_t end = text.find(';');
    // An end below 2 means "&;" with no name. An ampersand written bare may find a semicolon much
    // further on; the body between them then matches no name and is refused below.
    if (end == std::string_view::npos || end < 2)
        return false;
    const std::string_view body = text.substr(1, end - 1);
    used = end + 1;
    if (body == "amp")
        out += '&';
    else if (body == "lt")
        out += '<';
    else if (body == "gt")
        out += '>';
    else if (body == "quot")
        out += '"';
    else if (body == "apos")
        out += '\'';
    else if (body.front() == '#') {
        const bool hex = body.size() > 1 && body[1] == 'x';
        const std::string_view digits = body.substr(hex ? 2 : 1);
        // Eight digits keep cp within 32 bits, since FFFFFFFF just fits; values that are too high
        // for a character are then refused by IsXmlChar. Longer references are refused even when
        // they are only padded with zeros. "#65" and "#x41" both give "A".
        if (digits.empty() || digits.size() > 8)
            return false;
        uint32_t cp = 0;
        for (char c : digits) {
            uint32_t digit = 0;
            if (c >= '0' && c <= '9')
                digit = static_cast<uint32_t>(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                digit = static_cast<uint32_t>(c - 'a' + 10);
            else if (hex && c >= 'A' && c <= 'F')
                digit = static_cast<uint32_t>(c - 'A' + 10);
            else
                return false;
            cp = cp * (hex ? 16 : 10) + digit;
        }
        if (!IsXmlChar(cp))
            return false;
        Utf8::Append(out, static_cast<char32_t>(cp));
    } else {
        return false;
    }
    return true;
}

// Text between tags as a parser reads it; false when a parser would refuse it.
bool DecodeText(std::string& out, std::string_view text, bool attribute) {
    // This covers only the characters as written; a character named by number is checked when its
    // reference is read.
    if (!IsDocumentText(text))
        return false;
    std::string plain;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t amp = text.find('&', pos);
        const std::string_view run =
            text.substr(pos, amp == std::string_view::npos ? amp : amp - pos);
        if (attribute) {
            if (run.find('<') != std::string_view::npos)
                return false;
            plain.clear();
            // Line ends go first so that a CR LF becomes one blank and not two. Only the written
            // run is changed, which lets a line feed given as a reference survive: "a\r\nb&#10;c"
            // becomes "a b", a line feed and "c".
            AppendLineEnds(plain, run);
            // An attribute's white space is a blank each.
            for (char& c : plain)
                if (c == '\t' || c == '\n')
                    c = ' ';
            out += plain;
        } else {
            AppendLineEnds(out, run);
        }
        if (amp == std::string_view::npos)
            break;
        std::size_t used = 0;
        if (!AppendReference(out, text.substr(amp), used))
            return false;
        pos = amp + used;
    }
    return true;
}

} // namespace

XmlTreeBuilder::XmlTreeBuilder() = default;

// Returns an offset and not a view, because m_kept may move its memory as it grows. The offset
// stays valid until Clear.
uint32_t XmlTreeBuilder::Keep(std::string_view text) {
    const auto at = static_cast<uint32_t>(m_kept.size());
    m_kept.append(text);
    return at;
}

void XmlTreeBuilder::Record(Op op, std::string_view name, std::string_view value,
                            std::string_view attributes) {
    Call call;
    call.op = op;
    call.nameSize = static_cast<uint32_t>(name.size());
    call.name = Keep(name);
    call.valueSize = static_cast<uint32_t>(value.size());
    call.value = Keep(value);
    call.attributesSize = static_cast<uint32_t>(attributes.size());
    call.attributes = Keep(attributes);
    m_calls.push_back(call);
}

// Both records and the element stack must go together, as the offsets in m_calls point into m_kept
// and the stack refers to nodes of m_tree. The scratch buffers are left alone because their users
// empty them first, and m_strings keeps its state.
void XmlTreeBuilder::Clear() {
    m_calls.clear();
    m_kept.clear();
    m_tree.Clear();
    m_open.clear();
    m_rootDone = false;
    m_faithful = true;
}

// Replays the calls in order without looking at the tree, so it works whether or not the builder
// is still faithful.
std::string XmlTreeBuilder::Print() const {
    std::string text;
    // Only an estimate to save reallocations: escaping can make the text longer, and the string
    // then grows as usual.
    text.reserve(m_kept.size() + m_calls.size() * 8);
    for (const Call& call : m_calls) {
        const std::string_view name = Kept(call.name, call.nameSize);
        const std::string_view attributes = Kept(call.attributes, call.attributesSize);
        switch (call.op) {
        case Op::Raw:
            text += name;
            continue;
        case Op::Close:
            text += "</";
            text += name;
            text += '>';
            continue;
        case Op::Open:
        case Op::Element:
            break;
        }
        text += '<';
        text += name;
        if (!attributes.empty()) {
            text += ' ';
            text += attributes;
        }
        if (call.op == Op::Open) {
            text += '>';
            continue;
        }
        const std::string_view value = Kept(call.value, call.valueSize);
        if (value.empty()) {
            text += "/>";
            continue;
        }
        text += '>';
        text += m_strings.XMLText(value);
        text += "</";
        text += name;
        text += '>';
    }
    return text;
}

// ---- the calls

void XmlTreeBuilder::Open(std::string_view name, std::string_view attributes) {
    // Recorded before the test of m_faithful, here and in the other calls, because Print needs the
    // calls that come after the tree was given up too.
    Record(Op::Open, name, {}, attributes);
    if (!m_faithful)
        return;
    StartElement(name);
    // StartElement may have refused the name without pushing anything, so m_faithful has to be
    // tested again before m_open.back() is used.
    if (m_faithful && !attributes.empty() && !ReadAttributes(m_open.back(), attributes))
        Unfaithful();
}

void XmlTreeBuilder::Close(std::string_view name) {
    Record(Op::Close, name, {}, {});
    if (m_faithful)
        EndElement(name);
}

void XmlTreeBuilder::Element(std::string_view name, std::string_view value,
                             std::string_view attributes) {
    Record(Op::Element, name, value, attributes);
    if (!m_faithful)
        return;
    StartElement(name);
    if (!m_faithful)
        return;
    if (!attributes.empty() && !ReadAttributes(m_open.back(), attributes)) {
        Unfaithful();
        return;
    }
    if (!value.empty()) {
        bool wrap = false;
        // The tree needs the characters a parser would end up with, not the escaped form that
        // Print writes; wrap says whether they belong in a CDATA section.
        const std::string content = m_strings.XMLTextContent(value, wrap);
        m_scratch.clear();
        // A parser would turn the line ends of the printed value into LF, so the tree has to hold
        // them that way too.
        AppendLineEnds(m_scratch, content);
        m_tree.AddText(m_open.back(), wrap ? XmlTree::Kind::CData : XmlTree::Kind::Text, m_scratch);
    }
    EndElement(name);
}

// The markup need not be balanced: a start tag given here may be ended by Close or by a later Raw.
// A single tag cut across two calls is not read and ends the faithful state.
void XmlTreeBuilder::Raw(std::string_view text) {
    Record(Op::Raw, text, {}, {});
    if (m_faithful)
        ParseMarkup(text);
}

// ---- the tree

void XmlTreeBuilder::StartElement(std::string_view name) {
    // The second test refuses another element at the top level once the document element has
    // ended, since a document has just one.
    if (!IsPlainName(name) || (m_open.empty() && m_rootDone)) {
        Unfaithful();
        return;
    }
    m_open.push_back(m_tree.AddElement(Current(), name));
}

void XmlTreeBuilder::EndElement(std::string_view name) {
    // Only the innermost open element may be ended. With "a" open and "b" open inside it, ending
    // "a" first is refused, as is an end with nothing open.
    if (m_open.empty() || XmlTree::Node(&m_tree, m_open.back()).NameView() != name) {
        Unfaithful();
        return;
    }
    m_open.pop_back();
    if (m_open.empty())
        m_rootDone = true;
}

// Reads name, equals sign and quoted value in turn until the text runs out, which is the only way
// to true. Attributes read before a fault are already in the tree by then, so a caller must give
// the tree up on false, as all the callers here do.
bool XmlTreeBuilder::ReadAttributes(uint32_t element, std::string_view text) {
    // The entries are views into text and mean nothing once this call is over; only the vector's
    // memory is worth keeping.
    std::vector<std::string_view>& names = m_attributeNames;
    names.clear();
    std::size_t pos = 0;
    while (true) {
        const std::size_t start = pos;
        while (pos < text.size() && IsSpace(text[pos]))
            ++pos;
        if (pos == text.size())
            return true;
        // Attributes stand apart: a name straight after a value is an error.
        if (!names.empty() && pos == start)
            return false;
        const std::size_t nameStart = pos;
        while (pos < text.size() && IsNameChar(text[pos]))
            ++pos;
        const std::string_view name = text.substr(nameStart, pos - nameStart);
        if (!IsPlainName(name))
            return false;
        // A parser refuses an attribute given twice in one tag. The names are compared as written.
        for (std::string_view taken : names)
            if (taken == name)
                return false;
        names.push_back(name);
        while (pos < text.size() && IsSpace(text[pos]))
            ++pos;
        if (pos == text.size() || text[pos] != '=')
            return false;
        ++pos;
        while (pos < text.size() && IsSpace(text[pos]))
            ++pos;
        if (pos == text.size() || (text[pos] != '"' && text[pos] != '\''))
            return false;
        const char quote = text[pos++];
        // Only the quote mark that opened the value ends it, so n='say "hi"' is one value with the
        // double quotes in it.
        const std::size_t end = text.find(quote, pos);
        if (end == std::string_view::npos)
            return false;
        m_scratch.clear();
        if (!DecodeText(m_scratch, text.substr(pos, end - pos), true))
            return false;
        m_tree.AddAttribute(element, name, m_scratch);
        pos = end + 1;
    }
}

// Serves the raw markup reader, which may meet text before or after the document element; Element
// adds its value directly because its own element is open by then.
void XmlTreeBuilder::AddText(XmlTree::Kind kind, std::string_view text) {
    if (m_open.empty()) {
        // Outside the document element only white space may stand, and is no node.
        if (kind != XmlTree::Kind::Text || !IsBlank(text))
            Unfaithful();
        return;
    }
    m_tree.AddText(m_open.back(), kind, text);
}

// Each turn takes one piece from pos: a run of text, a CDATA section, an end tag or a start tag.
// The loop tests m_faithful again because AddText and EndElement report a refusal only through
// that flag.
void XmlTreeBuilder::ParseMarkup(std::string_view text) {
    std::size_t pos = 0;
    std::string decoded;
    while (m_faithful && pos < text.size()) {
        if (text[pos] != '<') {
            const std::size_t end = std::min(text.find('<', pos), text.size());
            const std::string_view run = text.substr(pos, end - pos);
            decoded.clear();
            // XML does not allow "]]>" in plain text. The run is searched before decoding, so the
            // same characters written with a reference for the last one pass.
            if (run.find("]]>") != std::string_view::npos || !DecodeText(decoded, run, false)) {
                Unfaithful();
                return;
            }
            AddText(XmlTree::Kind::Text, decoded);
            pos = end;
            continue;
        }
        const std::string_view rest = text.substr(pos);
        if (rest.starts_with("<![CDATA[")) {
            const std::size_t end = rest.find("]]>");
            if (end == std::string_view::npos) {
                Unfaithful();
                return;
            }
            // The opening mark is 9 characters long and the closing mark cannot begin inside it,
            // so end is at least 9. The content is not decoded: an ampersand stands for itself
            // here.
            const std::string_view content = rest.substr(9, end - 9);
            decoded.clear();
            if (!IsDocumentText(content)) {
                Unfaithful();
                return;
            }
            AppendLineEnds(decoded, content);
            AddText(XmlTree::Kind::CData, decoded);
            pos += end + 3;
            continue;
        }
        if (rest.size() >= 2 && rest[1] == '/') {
            const std::size_t close = rest.find('>');
            if (close == std::string_view::npos) {
                Unfaithful();
                return;
            }
            std::string_view name = rest.substr(2, close - 2);
            // White space is allowed before the closing bracket of an end tag but not after the
            // slash, where it stays in the name and makes EndElement refuse it.
            while (!name.empty() && IsSpace(name.back()))
                name.remove_suffix(1);
            EndElement(name);
            pos += close + 1;
            continue;
        }
        if (rest.size() < 2 || !IsNameStart(rest[1])) {
            // Comments, processing instructions, declarations: none of ours.
            Unfaithful();
            return;
        }
        std::size_t nameEnd = 1;
        while (nameEnd < rest.size() && IsNameChar(rest[nameEnd]))
            ++nameEnd;
        // The tag ends at the first '>' outside a quoted value.
        std::size_t close = nameEnd;
        // quote holds the mark of the value being passed over, or 0 between values; a value left
        // open runs to the end of the text and is refused below.
        for (char quote = 0; close < rest.size(); ++close) {
            const char c = rest[close];
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        if (close == rest.size()) {
            Unfaithful();
            return;
        }
        const std::string_view name = rest.substr(1, nameEnd - 1);
        const bool empty = rest[close - 1] == '/' && close - 1 >= nameEnd;
        // The slash of an empty element is left out. A tag v with one blank, t="s" and a closing
        // slash has nameEnd 2 and close 9, so this takes 9 - 2 - 1 = 6 characters: the blank and
        // t="s".
        const std::string_view attributes = rest.substr(nameEnd, close - nameEnd - (empty ? 1 : 0));
        // Whatever ended the name must be white space if anything follows it. This also turns away
        // a prefixed name, whose colon ends the scan and lands at the front of attributes.
        if (!attributes.empty() && !IsSpace(attributes.front())) {
            Unfaithful();
            return;
        }
        StartElement(name);
        if (!m_faithful)
            return;
        if (!attributes.empty() && !ReadAttributes(m_open.back(), attributes)) {
            Unfaithful();
            return;
        }
        // An empty element was pushed like the others and must leave the stack at once, or what
        // follows would become its children.
        if (empty)
            EndElement(name);
        pos += close + 1;
    }
}
