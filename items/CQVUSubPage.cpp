/*
 * Builds a custom page in one pass over its child items for each section; the first section is
 * returned as content, the others are added to the page itself. Within a pass, a change of content
 * type between placed children closes the wrapper of the old run and opens that of the new one.
 * List element, class and style are members: a list-type child sets them for the next list, and
 * closing a list resets them, so the order of the children matters.
 */
#include "items/CQVUSubPage.h"

#include "foundation/XML_Utilities.h"
#include "platform/base/Ascii.h"
#include "platform/base/QVError.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVScriptHost.h"
#include "templating/CScriptPage.h"
#include "templating/PageText.h"

#include <cstdlib>

namespace {

constexpr int32_t SectionCount = 3; // content, side bar, extra

// The section a child goes into; a "ps" that is not a whole number is refused, as its
// conversion fails.
int32_t SectionOf(XmlNode child) {
    // A child without "ps" goes to section 0. "1x" leaves end on the x and raises; empty text
    // needs its own test, as end then already stands on the closing null. A number outside 0 to 2
    // raises nothing but matches no pass.
    const std::string text = XmlDoc::ChildText(child, "ps", "0");
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0')
        throw QVError(13, "Type mismatch: section \"" + text + "\"", "CQVUSubPage.GetContent");
    return static_cast<int32_t>(value);
}

} // namespace

CQVUSubPage::CQVUSubPage(NewItemFunction newItem, LinkFunction itemGetLink)
    : m_newItem(std::move(newItem)), m_itemGetLink(std::move(itemGetLink)) {}

int32_t CQVUSubPage::PageSets_GetNumber(const std::string& name) {
    const std::string wanted = Ascii::Lower(name);
    for (int32_t number = 0; number < CQVScriptHost::PageSetCount; ++number)
        if (Ascii::Lower(CQVScriptHost::PageSets_GetName(number)) == wanted)
            return number;
    return 0;
}

std::string CQVUSubPage::GetSubPageContent(XmlNode item, CScriptPage&,
                                           const std::string& enclosureTag) {
    // With no link function, or no address for the item, the text is empty and the parent page
    // leaves this child out, as IgnoreEmptyContent answers true.
    if (!m_itemGetLink)
        return {};
    return m_itemGetLink(item, enclosureTag, "").value_or(std::string());
}

void CQVUSubPage::SetPageProperties(XmlNode item, CScriptPage& page) const {
    page.Description = PageText::FormatUserText(
        XML_Utilities::XML_GetMultilineText(item, "description", ""), page.Services().TagClose);
    page.AddItemTags(item);
    page.SetPageSetNumber(PageSets_GetNumber(XmlDoc::ChildText(item, "page-set", "List Pages")));
    // Servers show 404.shtml and the like for missing pages: those pages are error pages.
    if (page.FileExtension() == "shtml") {
        const std::string& name = page.FileName();
        // "404.shtml" has nine characters and starts with "40", so it counts; "500.shtml" does
        // not.
        page.IsErrorPage = name.size() == 9 && name.compare(0, 2, "40") == 0;
    }
    if (XmlDoc::Attr(item, "st") == "Main Page")
        page.IsMainPage = true;
}

std::string CQVUSubPage::GetContent(XmlNode item, CScriptPage& page) {
    SetPageProperties(item, page);
    std::string content = XML_Utilities::XML_GetMultilineText(item, "contents", "");
    for (int32_t section = 0; section < SectionCount; ++section) {
        std::string text = SectionContent(item, page, section);
        if (section == 0)
            content += text;
        else if (section == 1)
            page.ExtraSideBar += text;
        else
            page.ExtraContent += text;
    }
    return content;
}

std::string CQVUSubPage::SectionContent(XmlNode item, CScriptPage& page, int32_t section) {
    std::string text;
    int32_t previous = SettingsOnly;
    bool stretch = false;
    for (XmlNode child : XmlDoc::Children(item, "item")) {
        // "enabled" is tested first, so a bad "ps" in a disabled child does not stop the page.
        if (XmlDoc::ChildText(child, "enabled") != "1" || SectionOf(child) != section)
            continue;
        std::unique_ptr<IUserItem> object = m_newItem(child);
        // Only a chart of a kind the program does not know has no object: the page fails
        // with it, and the build reports it.
        if (!object)
            throw QVError(-1,
                          "Unrecognized type: " + XmlDoc::Attr(child, "t") + "." +
                              XmlDoc::Attr(child, "st"),
                          "CQVUSubPage.GetContent");
        const int32_t type = object->ContentType(child);
        const std::string enclosure = type == IconRow ? std::string("table")
                                      : type == Link  ? m_listElement
                                                      : std::string();
        const std::string html = ItemContent(*object, child, page, enclosure);
        // A child skipped here leaves previous alone, so a link without an address does not split
        // the list around it.
        if (html.empty() && object->IgnoreEmptyContent())
            continue;
        const int32_t contentType = object->ContentType(child);
        if (contentType == Map || contentType == Picture)
            stretch = true;
        // The switch has to come before the settings are read: it closes the old list with the
        // element that opened it and then resets the settings, which would wipe new ones taken
        // earlier.
        if (contentType != previous) {
            SwitchWrapper(text, previous, contentType);
            if (contentType == ListType)
                TakeListSettings(child);
            previous = contentType;
        }
        text += html;
    }
    // Switching to SettingsOnly opens nothing and closes the run still open at the end of the
    // section.
    SwitchWrapper(text, previous, SettingsOnly);
    if (stretch)
        text += "<div class=\"stretch\"></div>";
    return text;
}

std::string CQVUSubPage::ItemContent(IUserItem& object, XmlNode child, CScriptPage& page,
                                     const std::string& enclosure) {
    try {
        return object.GetSubPageContent(child, page, enclosure);
    } catch (const QVError& error) {
        // A stop request goes on as it is; any other failure names the item it comes from.
        if (error.Number() == 1)
            throw;
        // A map titled "Farms" with id "7" puts: item Map "Farms" (7): before the description.
        // Number and source are kept for the callers.
        std::string item =
            XmlDoc::Attr(child, "t") + " \"" + XmlDoc::ChildText(child, "title") + "\"";
        if (const std::string id = XmlDoc::Attr(child, "id"); !id.empty())
            item += " (" + id + ")";
        throw QVError(error.Number(), "item " + item + ": " + error.Description(), error.Source());
    }
}

// Closes before it opens; types other than icon rows, links and table rows add no markup. Link,
// link, text, link thus gives two lists with the text between them.
void CQVUSubPage::SwitchWrapper(std::string& text, int32_t from, int32_t to) {
    if (from == IconRow || from == TableRow) {
        text += "</table>";
    } else if (from == Link) {
        text += "</" + m_listElement + ">";
        m_listElement = "ul";
        m_listClass = "spl";
        m_listStyle.clear();
    }
    if (to == IconRow) {
        text += "<table class=\"iconlegend\">";
    } else if (to == Link) {
        text += "<" + m_listElement + " class=\"" + m_listClass + "\"";
        if (!m_listStyle.empty())
            text += " style=\"" + m_listStyle + "\"";
        text += ">";
    } else if (to == TableRow) {
        text += "<table class=\"spt\">";
    }
}

void CQVUSubPage::TakeListSettings(XmlNode listType) {
    const std::string title = XmlDoc::ChildText(listType, "title");
    // "Ordered" gives "ol" and "Unordered" gives "ul"; an empty title is read as "u", so there is
    // a first letter to take.
    m_listElement = std::string(1, Ascii::Lower(title.empty() ? std::string("u") : title)[0]) + "l";
    if (XmlDoc::ChildText(listType, "spacing") == "Extra Spacing")
        m_listClass += " splds";
    std::string style = XML_Utilities::XML_GetMultilineText(listType, "style", "");
    // Each line break becomes one blank, which keeps the style attribute on a single line.
    for (std::size_t at = style.find("\r\n"); at != std::string::npos; at = style.find("\r\n", at))
        style.replace(at, 2, " ");
    m_listStyle = style;
}
