/*
 * Builds the small pieces of HTML and script that pages are made of, such as image tags, links,
 * attributes, captions and string literals, and examines markup for visible text and for the
 * scheme of an address. The link builders share PageURL, so prefix, page suffix and anchor are put
 * together in one place. AttributeAddressScheme first resolves character references and then
 * leaves the decision to AddressScheme. Everything is returned as new text, and what varies by
 * site comes in through LinkSettings.
 */
#include "foundation/HtmlLinks.h"

#include "foundation/CStrings.h"
#include "foundation/Escape.h"
#include "foundation/IGraphicSource.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Only text is folded to lower case, so prefix has to be given in lower case; a capital in it
// would never match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
        if (c != prefix[i])
            return false;
    }
    return true;
}

// The named references that stand for a character an address's scheme is spelt with or that a
// browser leaves out of an address; every other name stands for a character no scheme holds.
constexpr std::pair<std::string_view, std::string_view> SchemeReferences[] = {
    {"Tab;", "\t"}, {"NewLine;", "\n"}, {"colon;", ":"},
    {"plus;", "+"}, {"period;", "."},   {"fjlig;", "fj"},
};

// The character reference at the start of text ("&" included) as the character it stands for
// in an address's scheme: ASCII as it is, anything beyond as one byte no scheme holds. Its
// length, 0 when text starts with no reference a browser reads.
std::size_t ReadReference(std::string_view text, std::string& out) {
    // Expects text to begin with "&". Numeric references count with or without the closing
    // semicolon, so "&#58;" and "&#x3A" both give ":".
    if (text.size() > 2 && text[1] == '#') {
        const bool hex = text[2] == 'x' || text[2] == 'X';
        std::size_t at = hex ? 3 : 2;
        const std::size_t digits = at;
        uint32_t value = 0;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                break;
            // The cap keeps a long run of digits from overflowing: even 0x110000 * 16 + 15 fits in
            // 32 bits, and a capped value still counts as beyond ASCII.
            value = std::min<uint32_t>(value * (hex ? 16 : 10) + static_cast<uint32_t>(digit),
                                       0x110000);
        }
        if (at == digits)
            return 0;
        // Zero and everything from 0x80 up become the byte 0x80, which makes AddressScheme give up
        // with an empty result.
        out += value > 0 && value < 0x80 ? static_cast<char>(value) : '\x80';
        return at < text.size() && text[at] == ';' ? at + 1 : at;
    }
    // Names match in exact case and only with their semicolon. The length returned adds one for
    // the "&".
    for (const auto& [name, character] : SchemeReferences)
        if (text.substr(1).starts_with(name)) {
            out += character;
            return name.size() + 1;
        }
    return 0;
}

// The value goes in as it stands, so a double quote in it has to be escaped beforehand.
std::string Attribute(std::string_view name, std::string_view value) {
    return std::string(name) + "=\"" + std::string(value) + "\"";
}

} // namespace

namespace Preferences {

std::string ImgTag(std::string_view src, std::string_view attributes,
                   const LinkSettings& settings) {
    return ImgTag(src, "", attributes, settings);
}

std::string ImgTag(std::string_view src, std::string_view alt, std::string_view attributes,
                   const LinkSettings& settings) {
    // src, alt and attributes are inserted unchanged and have to be ready for HTML already.
    // tagClose supplies the end of the tag.
    std::string tag = "<img src=\"" + std::string(src) + "\" alt=\"" + std::string(alt) + "\"";
    if (!attributes.empty())
        tag += " " + std::string(attributes);
    return tag + settings.tagClose;
}

std::string TrimLeadingSpace(std::string_view html) {
    static constexpr std::array<std::string_view, 5> Leading = {"&nbsp;", "\xC2\xA0", "&#160;",
                                                                "<br>", "<br/>"};
    bool removed = true;
    // Starts over after each removal, so the items may come in any order and number:
    // "<br>&nbsp;<br/>Text" gives "Text". An ordinary blank is not in the list and stops the
    // trimming.
    while (removed && !html.empty()) {
        removed = false;
        for (std::string_view item : Leading) {
            if (StartsWithNoCase(html, item)) {
                html.remove_prefix(item.size());
                removed = true;
                break;
            }
        }
    }
    return std::string(html);
}

// Walks the markup once, skipping each tag up to the next ">". An image counts as visible, so
// "<p>&nbsp;</p>" gives false and "<p><img src=...></p>" gives true.
bool HasVisibleText(std::string_view html) {
    bool inTag = false;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (inTag) {
            inTag = c != '>';
            continue;
        }
        if (c == '<') {
            if (StartsWithNoCase(html.substr(i), "<img"))
                return true;
            inTag = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        const std::string_view rest = html.substr(i);
        std::size_t blank = 0;
        for (std::string_view space : {"&nbsp;", "&#160;", "&#xa0;", "\xC2\xA0"})
            if (StartsWithNoCase(rest, space))
                blank = space.size();
        if (blank == 0)
            return true;
        // One less than the length of the blank, because the loop adds the last step itself.
        i += blank - 1;
    }
    return false;
}

// Gives the scheme in lower case without its colon, or an empty string when there is none. Tabs
// and line breaks are skipped anywhere, as browsers do, and other controls and blanks only before
// the first letter: " Java\tScript:x" with a real tab gives "javascript". In "a/b:c" the slash
// ends the search before the colon.
std::string AddressScheme(std::string_view address) {
    std::string scheme;
    bool started = false;
    for (char c : address) {
        if (c == '\t' || c == '\n' || c == '\r' ||
            (!started && static_cast<unsigned char>(c) <= 0x20))
            continue;
        if (c == ':')
            return scheme;
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digitOrMark = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && (!started || !digitOrMark))
            return {};
        started = true;
        scheme += static_cast<char>(letter && c <= 'Z' ? c + 32 : c);
    }
    return {};
}

std::string AttributeAddressScheme(std::string_view value) {
    std::string address;
    address.reserve(value.size());
    // A "&" that begins no known reference is copied as one byte, and the step of at least 1 keeps
    // the loop moving. "&#106;ava&Tab;script:" becomes "java", a tab and "script:", from which
    // AddressScheme reads "javascript".
    for (std::size_t at = 0; at < value.size();) {
        const std::size_t length = value[at] == '&' ? ReadReference(value.substr(at), address) : 0;
        if (length == 0)
            address += value[at];
        at += std::max<std::size_t>(length, 1);
    }
    return AddressScheme(address);
}

} // namespace Preferences

namespace modQuorvel {

std::string GraphicImgTag(const IGraphicSource& graphics, const LinkSettings& settings,
                          std::string_view graphicName, std::string_view id, std::string_view alt,
                          std::string_view title) {
    std::string path = graphics.GetFilePath(graphicName);
    if (path.empty())
        return {};
    int32_t width = 0;
    int32_t height = 0;
    // A failed call may have set one of the two, so both go back to 0 and the tag is still
    // written.
    if (!graphics.GetImageSize(path, width, height))
        width = height = 0;
    std::string tag = "<img" + Attribute(" width", std::to_string(width)) +
                      Attribute(" height", std::to_string(height)) +
                      Attribute(" src", CStrings().FileName(path));
    if (!id.empty())
        tag += Attribute(" id", id);
    // HTMLAttribute brings its own leading blank, unlike Attribute, whose names above carry one.
    // With true, alt and title are written even when empty.
    return tag + HTMLAttribute("alt", alt, true) + HTMLAttribute("title", title, true) +
           settings.tagClose;
}

std::string HTMLAttribute(std::string_view name, std::string_view value, bool always) {
    const CStrings strings;
    const int all = CStrings::AllMatches;
    // The breaks are replaced before StripTags, which would otherwise take them out with the other
    // tags: "A<br>B" becomes "A &#13;B".
    std::string v = strings.Replace(value, "<br>", " &#13;", 1, all, true);
    v = strings.Replace(v, "<br/>", " &#13;", 1, all, true);
    // The pair goes before the single "\r"; the other way round, a "\n" would be left behind each
    // reference.
    v = strings.Replace(v, "\r\n", " &#13;");
    v = strings.Replace(v, "\r", " &#13;");
    v = strings.StripTags(strings.RemoveSupNumbers(v));
    // Escaping comes after the tags are stripped, since it turns their brackets into entities. It
    // leaves "&" alone, so the "&#13;" put in above survives.
    v = Escape::HtmlAttribute(v);
    if (v.empty() && !always)
        return {};
    // Without a name the caller gets just the cleaned value, with no quotes or leading blank.
    if (name.empty())
        return v;
    return " " + Attribute(name, v);
}

std::string SiteHRef(std::string_view href, const LinkSettings& settings) {
    for (std::string_view scheme : {"http:", "https:", "ftp:", "javascript:", "mailto:"})
        if (StartsWithNoCase(href, scheme))
            return std::string(href);
    if (!href.empty() && (href[0] == '.' || href[0] == '/'))
        return std::string(href);
    // A fragment or query anywhere in the address, or a leading "<%=", means that it is taken as
    // complete and gets neither prefix nor suffix.
    if (href.find_first_of("#?") != std::string_view::npos || href.substr(0, 3) == "<%=")
        return std::string(href);
    const CStrings strings;
    // The bars make the search match whole entries, so "|htm|" is not found in "|html|". Entries
    // in linkExtensions have to be lower case, as the extension is lowered here. A listed
    // extension keeps the address free of the page suffix.
    std::string ext = "|" + strings.LowerCase(strings.FileExtension(href)) + "|";
    std::string url = settings.urlPrefix + std::string(href);
    if (settings.linkExtensions.find(ext) == std::string::npos)
        url += settings.pageSuffix;
    return url;
}

// The anchor follows the suffix: prefix "p/", page "a", suffix ".htm" and anchor "x" give
// "p/a.htm#x". Neither page nor anchor is encoded here.
std::string PageURL(std::string_view page, std::string_view anchor, const LinkSettings& settings) {
    std::string url = settings.urlPrefix + std::string(page) + settings.pageSuffix;
    if (!anchor.empty())
        url += "#" + std::string(anchor);
    return url;
}

std::string HRefAttribute(std::string_view page, std::string_view anchor,
                          const LinkSettings& settings) {
    return " href=\"" + PageURL(page, anchor, settings) + "\"";
}

std::string AnchorOpen(std::string_view page, std::string_view anchor,
                       const LinkSettings& settings) {
    return "<a href=\"" + PageURL(page, anchor, settings) + "\">";
}

std::string AppendID(int32_t id, std::string_view text) {
    if (text.empty())
        return std::to_string(id);
    std::string_view trimmed = CStrings::Trim(text);
    // Trimming serves only this test; the text itself is kept as given. "3" and 5 give "3; 5",
    // while "3;" already has its separator and gives "3;5".
    if (!trimmed.empty() && trimmed.back() == ';')
        return std::string(text) + std::to_string(id);
    return std::string(text) + "; " + std::to_string(id);
}

std::string ScriptString(std::string_view text) {
    // Captions come from the database: a backslash, a line break or "</script>" in them must
    // not end the literal or the script block it stands in.
    std::string out = "'";
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        std::string_view rest = text.substr(i);
        if (c == '\'' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (rest.substr(0, 2) == "</") {
            // Only the "<" is consumed here; the slash is copied on the next turn, so "</script>"
            // comes out as "<\/script>", which means the same inside the literal.
            out += "<\\";
        } else if (rest.substr(0, 3) == "\xE2\x80\xA8" || rest.substr(0, 3) == "\xE2\x80\xA9") {
            out += rest[2] == '\xA8' ? "\\u2028" : "\\u2029"; // line and paragraph separators
            // The separator takes three bytes in UTF-8; two are skipped here and the third by the
            // loop.
            i += 2;
        } else {
            out += c;
        }
    }
    return out + "'";
}

std::string ExhibitCaption(std::string_view showFileName, std::string_view caption,
                           std::string_view fileName) {
    std::string text(caption);
    // Only "0" turns the file name off; an empty setting shows it. The caption is inserted as
    // markup, unescaped.
    if (showFileName != "0")
        text += "<div class=\"filename\">" + CStrings().FileBaseName(fileName) + "</div>";
    if (text.empty())
        return {};
    return "<div class=\"egic\">" + text + "</div>";
}

// Both texts go through HTMLText. An empty prefix is left out together with its blank, but the div
// is written even when creator is empty.
std::string ImageCredit(std::string_view prefix, std::string_view creator) {
    const CStrings strings;
    std::string out = "<div class=\"image-credit\">";
    if (!prefix.empty())
        out += strings.HTMLText(prefix) + " ";
    return out + strings.HTMLText(creator) + "</div>";
}

} // namespace modQuorvel
