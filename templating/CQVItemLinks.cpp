/*
 * Computes addresses, list entries and frame targets from user item elements. Item_GetLink gets
 * its address from Item_GetURL, which refuses values that leave the site and then builds the
 * address by item type; the entry's title, description, frame and image are added around it. Text
 * is escaped just before it goes into the markup, after placeholders are filled in. The person
 * page, person name and graphics lookups are supplied from outside and may be unset, in which case
 * the link, name or image they would give is left out.
 */
#include "templating/CQVItemLinks.h"

#include "foundation/CStrings.h"
#include "foundation/Escape.h"
#include "foundation/FileFunctions.h"
#include "foundation/HtmlLinks.h"
#include "foundation/IGraphicSource.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVUserItem.h"
#include "templating/PageText.h"

#include <map>
#include <set>

namespace {

const std::string MainFrame = "qvmain";
const std::string IndexFrame = "qvindex";

// Person numbers come from the item dialogs as plain digits.
std::optional<int32_t> ReadNumber(const std::string& text) {
    // Nine digits at most keep the sum within int32_t, since 999999999 is below 2147483647. Signs
    // and spaces are refused, while leading zeros are accepted: "007" gives 7.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The placeholder "[P]" in any letter case is found in this form.
std::string Lowered(std::string text) {
    // Only the one letter changes, byte for byte, so a position found in the lowered text is valid
    // in the original too. ReplacePersonPlaceholder depends on this.
    for (char& c : text)
        if (c == 'P')
            c = 'p';
    return text;
}

// True for a value that names a place outside the site: an absolute path ("/x", "\x",
// "C:\x"), or one that climbs out of a folder with "..". Web and mail addresses ("http:",
// "https:", "mailto:") name other sites on purpose; any other scheme ("javascript:", "data:",
// "file:") would run or open something from the menu of every page and is refused. Script
// values ("<%= ... %>") are the layout's own.
bool LeavesSite(const std::string& value) {
    if (value.rfind("<%=", 0) == 0)
        return false;
    // The address is written with its "&" as it is: the browser reads its references.
    const std::string scheme = Preferences::AttributeAddressScheme(value);
    if (!scheme.empty())
        return scheme != "http" && scheme != "https" && scheme != "mailto";
    // The query and fragment are cut off first, so ".." inside "?x=../y" doesn't count as
    // climbing. A value such as "#top" leaves an empty path and stays on the site.
    const std::string path = value.substr(0, value.find_first_of("?#"));
    if (path.empty())
        return false;
    return !FileFunctions::IsRelativeBelow(path);
}

// The address as an attribute value: nothing in it can end the attribute or open a tag. A
// value that is a page-script expression ("<%= ... %>") stays whole: the page's expansion
// replaces it.
std::string AttributeSafe(const std::string& text) {
    if (text.rfind("<%=", 0) == 0)
        return text;
    return Escape::HtmlAttribute(text);
}

std::string FirstCharacter(const std::string& text) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are taken along with its first
    // byte, so a two-byte letter is not cut in half. Empty text gives empty text.
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return text.substr(0, length);
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    const CStrings strings;
    return strings.LowerCase(a) == strings.LowerCase(b);
}

} // namespace

CQVItemLinks::CQVItemLinks(LinkSettings settings, bool siteIsFramed, PersonPageHRef personPageHRef)
    : m_settings(std::move(settings)), m_framed(siteIsFramed),
      m_personPageHRef(std::move(personPageHRef)) {}

std::string CQVItemLinks::Item_GetURL(XmlNode item, const std::string& propertyName) const {
    const std::string type = XmlDoc::Attr(item, "t");
    const std::string subType = XmlDoc::Attr(item, "st");
    // An item without an "item-class" element counts as a page item.
    if (XmlDoc::ChildText(item, "item-class", "Page Item") != "Page Item")
        return {};
    const std::string value = XmlDoc::ChildText(item, propertyName);
    if (value.empty() || LeavesSite(value))
        return {};
    const std::string& suffix = m_settings.pageSuffix;

    if (type == "Picture" || type == "Link")
        return modQuorvel::SiteHRef(value, m_settings);
    if (type == "Pedigree Link") {
        // With the suffix ".htm", the number 12 gives "i-p.htm?p=12", and generations "4" adds
        // "&g=4". A value that isn't a number is taken as the address itself.
        std::string url = ReadNumber(value) ? "i-p" + suffix + "?p=" + value : value;
        const std::string generations = XmlDoc::ChildText(item, "generations");
        if (!generations.empty())
            url += "&g=" + FirstCharacter(generations);
        return url;
    }
    if (type == "Person Link") {
        // A value that is not a number is returned as the address; a number needs the callback,
        // and an empty result means the item gets no link.
        std::optional<int32_t> id = ReadNumber(value);
        if (!id)
            return value;
        return m_personPageHRef ? m_personPageHRef(*id) : std::string();
    }
    if (type == "Chart") {
        // The page part goes before the suffix and the anchor after it: with ".htm", "ui03"
        // becomes "ui03-0.htm" for a paged pedigree and "ui03.htm#a0" for a wide one.
        std::string url = value;
        if (subType == "Pedigree (Paged)")
            url += "-0";
        url += suffix;
        if (subType == "Pedigree (Wide)" || subType == "Pedigree (Comp)")
            url += "#a0";
        return url;
    }
    if (type == "SubPage")
        return SubPageURL(value);
    return value + suffix;
}

std::string CQVItemLinks::SubPageURL(const std::string& value) const {
    const CStrings strings;
    const std::string extension = strings.LowerCase(strings.FileExtension(value));
    std::string url = value;
    std::string pageSuffix = m_settings.pageSuffix;
    // The bars on both sides make the match whole, so "htm" isn't found inside "|html|". A listed
    // extension is kept as the page's own; otherwise the suffix is added, and "notes.v2" becomes
    // "notes.v2.htm" when "v2" isn't listed.
    if (!extension.empty() &&
        m_settings.linkExtensions.find("|" + extension + "|") != std::string::npos) {
        pageSuffix = "." + extension;
    } else {
        url += m_settings.pageSuffix;
    }
    // Only an index page at the top level is renamed, whatever its letter case; "sub/index" keeps
    // its name and folder. On a framed site the result is "main" with the suffix chosen above.
    if (strings.FolderPath(value).empty() &&
        strings.LowerCase(strings.FileBaseName(value)) == "index")
        return (m_framed ? "main" : "index") + pageSuffix;
    return url;
}

std::optional<std::string> CQVItemLinks::Item_GetLink(XmlNode item, const std::string& listTag,
                                                      const std::string& target) const {
    std::string url = Item_GetURL(item, "url");
    // Tested before the target is appended, so a target alone can't produce a link.
    if (url.empty())
        return std::nullopt;
    url = AttributeSafe(url + target);

    const std::string type = XmlDoc::Attr(item, "t");
    const bool personSubject = type == "Pedigree Link" || type == "Person Link";
    const CStrings strings;
    // Titles are text: markup in them is shown, never run.
    const std::string title = strings.HTMLText(
        FixSubjectReference(XmlDoc::ChildText(item, "title"),
                            XmlDoc::ChildText(item, personSubject ? "url" : "subjectid")));

    std::string description = PageText::FormatUserText(
        CStrings::CrLf(XmlDoc::ChildText(item, "description")), m_settings.tagClose);
    if (!description.empty())
        description = " " + description;

    std::string frame;
    if (m_framed) {
        if (type == "Custom Index" || url == "surname_index" + m_settings.pageSuffix)
            frame = IndexFrame;
        else
            frame = XmlDoc::ChildText(item, "target");
    }
    const std::string targetAttribute =
        frame.empty() ? std::string() : " target=\"" + AttributeSafe(frame) + "\"";

    std::string image;
    std::string imageFile;
    int32_t width = 0;
    int32_t height = 0;
    // Only the file name is asked for, not the full path. When the image can't be loaded the entry
    // is still written, just without it.
    if (Item_LoadImage(XmlDoc::ChildText(item, "image"), imageFile, width, height, false))
        image = Preferences::ImgTag(AttributeSafe(imageFile),
                                    "width=\"" + std::to_string(width) + "\" height=\"" +
                                        std::to_string(height) + "\"",
                                    m_settings) +
                " ";

    const std::string anchor = "<a href=\"" + url + "\"" + targetAttribute + ">" + title + "</a>";
    if (EqualsNoCase(listTag, "dl"))
        return "<dt>" + image + anchor + "</dt><dd>" + description + "</dd>";
    return "<li>" + image + anchor + description + "</li>";
}

bool CQVItemLinks::Item_LoadImage(const std::string& imageCode, std::string& imageFile,
                                  int32_t& imageWidth, int32_t& imageHeight,
                                  bool getFullPath) const {
    // The results are emptied first and filled only after every step has succeeded. The size is
    // read into local variables, so a failed measurement can't leave a partial result with the
    // caller.
    imageFile.clear();
    imageWidth = imageHeight = 0;
    if (imageCode.empty() || EqualsNoCase(imageCode, "none") || !m_graphics)
        return false;
    const std::string path = m_graphics->GetFilePath(imageCode);
    if (path.empty())
        return false;
    int32_t width = 0;
    int32_t height = 0;
    if (!m_graphics->GetImageSize(path, width, height))
        return false;
    imageFile = getFullPath ? path : CStrings().FileName(path);
    imageWidth = width;
    imageHeight = height;
    return true;
}

void CQVItemLinks::Items_SetFrameTargets(CQVUserItem& node, const CQVDFile& site) const {
    // The "target" of every Link item, read once for the whole tree.
    std::map<std::string, std::string> linkTargets;
    if (XmlNode items = site.UserItemsElement())
        for (XmlNode item : items.SelectNodes(".//item[@t='Link']"))
            linkTargets.emplace(XmlDoc::Attr(item, "id"), XmlDoc::ChildText(item, "target"));

    const std::string surnameIndex = "surname_index" + m_settings.pageSuffix;
    // The lambda is held in a std::function that it captures by reference, so that it can call
    // itself. It sets the target of the entries below the node, never of the node itself.
    std::function<void(CQVUserItem&)> walk = [&](CQVUserItem& parent) {
        for (int32_t i = 0; i < parent.Count(); ++i) {
            CQVUserItem& child = *parent.Item(i);
            // The main frame is the default. The index test comes before the Link test, so a Link
            // item that leads to the surname index opens in the index frame whatever target it has
            // of its own.
            child.Target = MainFrame;
            if (child.ItemType == "Custom Index" || child.HRef == surnameIndex) {
                child.Target = IndexFrame;
            } else if (child.ItemType == "Link") {
                auto found = linkTargets.find(child.ItemID);
                child.Target = found == linkTargets.end() ? std::string() : found->second;
            }
            walk(child);
        }
    };
    walk(node);
}

std::string CQVItemLinks::Items_ProposeName(const CQVDFile& site) {
    XmlNode items = site.UserItemsElement();
    std::vector<XmlNode> all = items ? items.SelectNodes(".//item") : std::vector<XmlNode>();
    std::set<std::string> used;
    for (XmlNode item : all)
        if (XmlNode url = XmlDoc::FirstChild(item, "url"))
            used.insert(url.Text());
    // Counting starts one past the number of items: three items give "ui04", or "ui05" if that is
    // taken. The loop ends because the set of used names is finite.
    for (std::size_t n = all.size() + 1;; ++n) {
        std::string number = std::to_string(n);
        std::string name = "ui" + (number.size() < 2 ? "0" + number : number);
        if (!used.contains(name))
            return name;
    }
}

std::string CQVItemLinks::FixSubjectReference(const std::string& title,
                                              const std::string& subjectId) const {
    std::optional<int32_t> id = ReadNumber(subjectId);
    if (!id || !m_personName)
        return title;
    // Titles without a placeholder return here, which spares the person lookup.
    if (Lowered(title).find("[p]") == std::string::npos)
        return title;
    return ReplacePersonPlaceholder(title, m_personName(*id).value_or("unknown person"));
}

std::string CQVItemLinks::ReplacePersonPlaceholder(const std::string& title,
                                                   const std::string& name) {
    const std::string lower = Lowered(title);
    std::string out;
    std::size_t start = 0;
    // The search goes on in the original title just after each placeholder, three characters long,
    // so a name that itself contains "[P]" isn't replaced again. "[P] and [p]" with "Ann" gives
    // "Ann and Ann".
    for (std::size_t at = lower.find("[p]"); at != std::string::npos;
         at = lower.find("[p]", start)) {
        out += title.substr(start, at - start) + name;
        start = at + 3;
    }
    return out + title.substr(start);
}
