#include "items/CQVURssFeedReader.h"

#include "foundation/CStrings.h"
#include "foundation/Escape.h"

#include "platform/base/Ascii.h"
#include "platform/base/TextNoCase.h"
#include "platform/xml/XmlDocument.h"

namespace {

std::string LocalName(const XmlNode& node) {
    std::string name = node.Name();
    const auto colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

XmlNode Child(const XmlNode& parent, std::string_view name) {
    for (XmlNode child = parent.FirstChildElement(); child; child = child.NextSiblingElement())
        if (LocalName(child) == name)
            return child;
    return {};
}

// Feed text is plain text: runs of white space (line breaks in titles) become one blank.
std::string Collapse(const std::string& text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// A link the page may carry: http or https only, never a script or data address.
std::string WebLink(const std::string& text) {
    std::string link = Collapse(text);
    const std::string lower = Ascii::Lower(link);
    if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0)
        return link;
    return {};
}

std::string TextOf(const XmlNode& parent, std::string_view name) {
    XmlNode child = Child(parent, name);
    return child ? Collapse(child.Text()) : std::string();
}

// Script and style blocks are no text a reader sees.
std::string WithoutScriptsAndStyles(std::string html) {
    for (std::string_view element : {"script", "style"}) {
        const std::string open = "<" + std::string(element);
        const std::string close = "</" + std::string(element) + ">";
        for (std::size_t at = Text::FindNoCase(html, open); at != std::string::npos;
             at = Text::FindNoCase(html, open, at)) {
            const std::size_t end = Text::FindNoCase(html, close, at);
            html.erase(at, end == std::string::npos ? std::string::npos : end + close.size() - at);
        }
    }
    return html;
}

// An entry's summary or content is HTML from another site: only its text is kept, with the
// references a browser would resolve, so none of its markup reaches the page.
std::string PlainTextOf(const XmlNode& parent, std::string_view name) {
    XmlNode child = Child(parent, name);
    if (!child)
        return {};
    std::string text = CStrings().StripTags(WithoutScriptsAndStyles(child.Text()));
    for (std::size_t at = 0; (at = text.find("&nbsp;", at)) != std::string::npos;)
        text.replace(at, 6, " ");
    return Collapse(Escape::DecodeReferences(text));
}

// RSS 2.0 "item" (inside "channel") and RDF "item" (beside it): title and link texts, the
// description and the full text ("content:encoded").
CQVURssFeedReader::Entry RssEntry(const XmlNode& item) {
    return {TextOf(item, "title"), WebLink(TextOf(item, "link")), PlainTextOf(item, "description"),
            PlainTextOf(item, "encoded")};
}

// Atom "entry": its title and the href of its alternate link (a link without rel is one).
CQVURssFeedReader::Entry AtomEntry(const XmlNode& entry) {
    CQVURssFeedReader::Entry result{
        TextOf(entry, "title"), {}, PlainTextOf(entry, "summary"), PlainTextOf(entry, "content")};
    for (XmlNode link = entry.FirstChildElement(); link; link = link.NextSiblingElement()) {
        if (LocalName(link) != "link")
            continue;
        const std::string rel = link.Attribute("rel").value_or("alternate");
        if (rel == "alternate") {
            result.Link = WebLink(link.Attribute("href").value_or(""));
            break;
        }
    }
    return result;
}

void AddItems(const XmlNode& parent, std::string_view name,
              CQVURssFeedReader::Entry (*read)(const XmlNode&),
              std::vector<CQVURssFeedReader::Entry>& entries) {
    for (XmlNode child = parent.FirstChildElement(); child; child = child.NextSiblingElement())
        if (LocalName(child) == name)
            entries.push_back(read(child));
}

// Feed text is untrusted: escaped as page text and as a double-quoted attribute value.
std::string Escaped(std::string_view text) {
    return CStrings().XMLEncode(text, true);
}

} // namespace

std::optional<std::vector<CQVURssFeedReader::Entry>> CQVURssFeedReader::Parse(std::string_view xml,
                                                                              std::string& error) {
    XmlDocument doc;
    try {
        XmlLoadOptions options;
        options.prohibitDtd = true;
        doc = XmlDocument::LoadText(xml, options);
    } catch (const XmlParseError& parseError) {
        error = Collapse(parseError.reason);
        return std::nullopt;
    }
    const XmlNode root = doc.Root();
    const std::string kind = root ? LocalName(root) : std::string();
    std::vector<Entry> entries;
    if (kind == "rss") {
        XmlNode channel = Child(root, "channel");
        if (channel)
            AddItems(channel, "item", RssEntry, entries);
    } else if (kind == "RDF") {
        AddItems(root, "item", RssEntry, entries);
    } else if (kind == "feed") {
        AddItems(root, "entry", AtomEntry, entries);
    } else {
        error = "not an RSS or Atom feed";
        return std::nullopt;
    }
    return entries;
}

std::string CQVURssFeedReader::EntriesHtml(const std::vector<Entry>& entries, int32_t maximum,
                                           std::string_view format) {
    const std::string kind = Ascii::Lower(format);
    const bool summary = kind == "summary";
    const bool full = kind == "full";
    std::string html;
    int32_t written = 0;
    for (const Entry& entry : entries) {
        if (written >= maximum)
            break;
        const std::string& text = entry.Title.empty() ? entry.Link : entry.Title;
        if (text.empty())
            continue;
        html += "<li>";
        if (entry.Link.empty())
            html += Escaped(text);
        else
            html += "<a href=\"" + Escaped(entry.Link) + "\">" + Escaped(text) + "</a>";
        const std::string& first = full ? entry.Content : entry.Summary;
        const std::string& second = full ? entry.Summary : entry.Content;
        if ((summary || full) && !(first.empty() && second.empty()))
            html +=
                "<div class=\"feed-text\">" + Escaped(first.empty() ? second : first) + "</div>";
        html += "</li>";
        ++written;
    }
    return html.empty() ? html : "<ul class=\"feed-entries\">" + html + "</ul>";
}
