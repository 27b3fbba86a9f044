/*
 * Collects the exhibits that pages show and turns those that pass a gallery item's filters into
 * ready HTML boxes. Entries come in through AddExhibit or AddItem and are kept; Build then walks
 * them and replaces the boxes, their order and the gallery id of the gallery before, so
 * GetPageHtml serves the gallery built last. Passes loads an entry's record into the shared
 * exhibit loader, and Box, BoxLink and the sort key read from that loader, so they have to run
 * before the next entry is loaded. PageSetup needs no Build: it reads the item and gives the page
 * the style and script that act on the boxes.
 */
#include "pages/CQVExhibitList.h"

#include "foundation/CStrings.h"
#include "foundation/HtmlLinks.h"
#include "foundation/TextToolkit.h"
#include "media/CQVThumbnail.h"
#include "pages/CQVCustomIndexFlag.h"
#include "platform/base/Ascii.h"
#include "platform/base/QVError.h"
#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGExtExhibitLoader.h"
#include "tmg/CTMGPersonLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace {

enum TextOperator { Contains = 0, DoesNotContain = 1, Equals = 2, DoesNotEqual = 3 };

TextOperator OperatorFrom(const std::string& name) {
    if (name == "Does Not Contain")
        return DoesNotContain;
    if (name == "Equals")
        return Equals;
    if (name == "Does Not Equal")
        return DoesNotEqual;
    // Any other text, a misspelt operator included, acts as Contains.
    return Contains;
}

// The owner letter that a record type asks for; "" for "All", nullopt for an unknown type.
std::optional<std::string> OwnerLetter(const std::string& recordType) {
    static constexpr std::pair<const char*, const char*> Letters[] = {
        {"All", ""},     {"Person", "_"},   {"Event", "G"},
        {"Source", "M"}, {"Citation", "S"}, {"Place", "P"}};
    for (const auto& [type, letter] : Letters)
        if (recordType == type)
            return std::string(letter);
    // Passes rejects each entry when there is no letter, so an unknown record type gives an empty
    // gallery, not an unfiltered one.
    return std::nullopt;
}

// The extension in lower case, without its dot. A dot counts only after the last separator:
// "a.b/Photo.JPG" gives "jpg", "a.b/photo" gives nothing.
std::string Extension(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return Ascii::Lower(std::string_view(path).substr(dot + 1));
}

} // namespace

int32_t CQVExhibitList::WholeNumber(XmlNode item, std::string_view child,
                                    const std::string& fallback) {
    // The fallback is parsed like a given text, so it has to be a number as well.
    const std::string text = XmlDoc::ChildText(item, child, fallback);
    std::size_t begin = text.find_first_not_of(" \t");
    const std::size_t end = text.find_last_not_of(" \t");
    double value = 0;
    if (begin != std::string::npos) {
        // from_chars takes a minus sign but no plus sign, so a leading plus is stepped over by
        // hand.
        if (text[begin] == '+')
            ++begin;
        const char* last = text.data() + end + 1;
        const auto [ptr, error] = std::from_chars(text.data() + begin, last, value);
        // The whole text must be used up, which refuses "100px". The range test comes before the
        // cast because converting a double that does not fit is undefined; infinity and NaN fail
        // it too. In the default rounding mode halves go to the even number: "2.5" gives 2, "3.5"
        // gives 4.
        if (error == std::errc() && ptr == last && std::fabs(value) < 2147483647.0)
            return static_cast<int32_t>(std::nearbyint(value));
    }
    throw QVError(
        13, "Type mismatch: " + std::string(child) + " \"" + text + "\" is not a whole number",
        "CQVExhibitList");
}

// The settings of one gallery's filters.
struct CQVExhibitList::Filter {
    // Without a value nothing passes.
    std::optional<std::string> Owner;
    // Empty when the gallery has no text filter; Operator and TextLower are then not looked at.
    std::string TextField;
    TextOperator Operator = Contains;
    std::string TextLower;
    bool PrimaryFilter = false;
    // Has a meaning only while PrimaryFilter is set; false then asks for exhibits that are not
    // primary.
    bool WantPrimary = false;
    bool IsPerson = false;
    bool IsEvent = false;
    // 0 lets events of any type pass.
    int32_t EventNo = 0;
    // Null when persons are not tested for a flag.
    std::unique_ptr<CQVCustomIndexFlag> Flag;
};

CQVExhibitList::CQVExhibitList(Services services) : m_services(std::move(services)) {}

CQVExhibitList::~CQVExhibitList() = default;

void CQVExhibitList::AddExhibit(const CTMGExtExhibitLoader& exhibit, const std::string& folder,
                                const std::string& link) {
    // Skips the work for a repeat. With Share set nothing is recorded here, so the same exhibit
    // can be handed over more than once; AddItem drops the repeats on the receiving side.
    if (!Share && m_byRecNo.contains(exhibit.RecNo))
        return;
    CQVExhibitListItem entry;
    entry.RecNo = exhibit.RecNo;
    entry.ExhType = exhibit.ExhType;
    entry.RLType = exhibit.RLType;
    entry.Topic = exhibit.XName;
    entry.Caption = exhibit.Caption;
    entry.Link = link;
    // A file copied into the exhibit folder has a path relative to it; one that was not copied
    // keeps the path where it is.
    if (std::filesystem::path(exhibit.FilePath).is_absolute() || folder.empty())
        entry.FileName = exhibit.FilePath;
    else
        entry.FileName =
            folder + (folder.back() == '/' || folder.back() == '\\' ? "" : "/") + exhibit.FilePath;
    if (Share)
        Share(entry);
    else
        AddItem(std::move(entry));
}

void CQVExhibitList::AddItem(CQVExhibitListItem entry) {
    // The index stored is the one the entry gets from the push_back below, so both steps must stay
    // together. A failed emplace means the record is listed, and the earlier entry stays as it is.
    if (!m_byRecNo.emplace(entry.RecNo, m_entries.size()).second)
        return;
    m_entries.push_back(std::move(entry));
}

int32_t CQVExhibitList::Build(XmlNode galleryItem) {
    // GetPageHtml writes this id into its block, and the style and script from PageSetup address
    // the boxes by it.
    m_galleryId = galleryItem.Attribute("id").value_or(std::string());
    Filter filter;
    const bool sorting = XmlDoc::ChildText(galleryItem, "sort-order", "None") == "Exhibit Topic";
    filter.TextField = XmlDoc::ChildText(galleryItem, "text-field");
    if (filter.TextField == "None")
        filter.TextField.clear();
    filter.Operator = OperatorFrom(XmlDoc::ChildText(galleryItem, "text-operator", "Contains"));
    // Passes lowers the exhibit's text with the same function, which makes the comparison
    // independent of letter case.
    filter.TextLower = CStrings().LowerCase(XmlDoc::ChildText(galleryItem, "text-contains"));
    const std::string primary = XmlDoc::ChildText(galleryItem, "primary", "Both");
    filter.PrimaryFilter = primary != "Both";
    filter.WantPrimary = primary == "Primary Only";
    const std::string recordType = XmlDoc::ChildText(galleryItem, "record-type", "All");
    filter.Owner = OwnerLetter(recordType);
    filter.IsPerson = recordType == "Person";
    filter.IsEvent = recordType == "Event";
    const std::string eventNo = XmlDoc::ChildText(galleryItem, "event-no");
    const auto [ptr, error] =
        std::from_chars(eventNo.data(), eventNo.data() + eventNo.size(), filter.EventNo);
    // The text has to be a number from end to end: "12a" has already stored 12 at this point and
    // is set back to 0, the value for any event.
    if (error != std::errc() || ptr != eventNo.data() + eventNo.size())
        filter.EventNo = 0;
    if (filter.IsPerson && m_services.DB && m_services.Persons &&
        !XmlDoc::ChildText(galleryItem, "flag-label").empty())
        filter.Flag =
            std::make_unique<CQVCustomIndexFlag>(*m_services.DB, galleryItem, *m_services.Persons);

    m_boxes.clear();
    m_order.clear();
    std::vector<std::string> keys;
    for (const CQVExhibitListItem& entry : m_entries) {
        if (!Passes(entry, filter))
            continue;
        // The index the box is about to get. keys grows in step with m_boxes, so the same index
        // finds a box and its sort key.
        m_order.push_back(m_boxes.size());
        m_boxes.push_back(Box(entry, galleryItem));
        // The loader still holds this entry's record from Passes.
        if (sorting)
            keys.push_back(Ascii::Lower(m_services.Exhibits->XName));
    }
    // Only the indices are sorted; boxes and keys stay put, as the comparison looks keys up by box
    // index. Keys "b", "a", "b" give the order 1, 0, 2: equal topics stay in the order they were
    // first shown.
    if (sorting)
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return static_cast<int32_t>(m_boxes.size());
}

// On true the exhibit loader is left on the entry's record, which Build and Box depend on. The
// tests on the entry itself come first and save loading records that cannot pass.
bool CQVExhibitList::Passes(const CQVExhibitListItem& entry, const Filter& filter) {
    if (entry.ItemType != 0 || !filter.Owner)
        return false;
    if (!filter.Owner->empty() && entry.RLType != *filter.Owner)
        return false;
    CTMGExtExhibitLoader& exhibit = *m_services.Exhibits;
    bool found = false;
    exhibit.LoadExhibit(entry.RecNo, found);
    if (!found)
        return false;
    if (!filter.TextField.empty()) {
        std::string value;
        if (filter.TextField == "Caption")
            value = exhibit.Caption;
        else if (filter.TextField == "Description")
            value = exhibit.Descript;
        else if (filter.TextField == "Filename")
            value = exhibit.FilePath;
        else if (filter.TextField == "Topic")
            value = exhibit.XName;
        value = CStrings().LowerCase(value);
        // An empty search text is found in any value, so Contains then passes all and
        // DoesNotContain none. A field name not matched above leaves the value empty.
        const bool contains = value.find(filter.TextLower) != std::string::npos;
        const bool equals = value == filter.TextLower;
        const bool passes = filter.Operator == Contains         ? contains
                            : filter.Operator == DoesNotContain ? !contains
                            : filter.Operator == Equals         ? equals
                                                                : !equals;
        if (!passes)
            return false;
    }
    if (filter.IsPerson) {
        if (filter.PrimaryFilter && exhibit.Primary != filter.WantPrimary)
            return false;
        // The person has to be loaded first, because the flag test looks at the current record of
        // the same person loader. An owner that cannot be loaded fails the filter.
        if (filter.Flag &&
            (!m_services.Persons->LoadPerson(exhibit.RlNum) || !filter.Flag->TestCurrentPerson()))
            return false;
    }
    if (filter.IsEvent) {
        CTMGEventLoader& events = *m_services.Events;
        // The event is loaded even when no type is asked for, so an exhibit whose event is not
        // found is left out.
        if (!events.LoadEvent(exhibit.RlNum))
            return false;
        if (filter.EventNo != 0 && events.EType != filter.EventNo)
            return false;
    }
    return true;
}

// Expects the exhibit loader to be on the entry's record, as Passes leaves it.
std::string CQVExhibitList::Box(const CQVExhibitListItem& entry, XmlNode galleryItem) {
    const CTMGExtExhibitLoader& exhibit = *m_services.Exhibits;
    std::string file;
    int32_t width = 0, height = 0;
    if (CQVThumbnail* thumbnails = m_services.Thumbnail.get()) {
        file = thumbnails->MakeThumbnail(entry.FileName, "et" + std::to_string(entry.RecNo),
                                         ThumbWidth, ThumbHeight);
        // The sizes belong to the latest thumbnail made, so they are read straight after the call;
        // they are used below only when a file name came back.
        width = thumbnails->LastThumbWidth;
        height = thumbnails->LastThumbHeight;
    }
    // The thumbnail is all its link shows: without an alt text of its own it is named by its
    // caption, or else by its file's name.
    const std::string alt = !exhibit.AltText.empty() ? exhibit.AltText
                            : !entry.Caption.empty() ? entry.Caption
                                                     : CStrings().FileBaseName(entry.FileName);
    // A sound, film or text has no picture to make a thumbnail of: its box shows the icon of
    // its kind, as the person entries do.
    const std::string picture = file.empty()
                                    ? " src=\"" + TypeIcon(entry.ExhType) + "\" class=\"icon\""
                                    : " src=\"" + std::string(CQVThumbnail::FolderName) + "/" +
                                          file + "\" height=\"" + std::to_string(height) +
                                          "\" width=\"" + std::to_string(width) + "\"";
    // BoxLink leaves its link open so that the image can go inside; it is closed here. PageSetup's
    // style and script find the box by the class "egib".
    std::string box = "<div class=\"egib\"><div>" + BoxLink(entry) + "<img" +
                      modQuorvel::HTMLAttribute("alt", alt, true) + picture + m_services.TagClose +
                      "</a></div>";
    box += modQuorvel::ExhibitCaption(XmlDoc::ChildText(galleryItem, "show-filename", "0"),
                                      entry.Caption, entry.FileName);
    return box + "</div>";
}

std::string CQVExhibitList::TypeIcon(int32_t exhibitType) {
    switch (exhibitType) {
    case 2:
        return "picicon.gif";
    case 3:
        return "wavicon.gif";
    case 5:
        return "aviicon.gif";
    default:
        return "docicon.gif";
    }
}

// Returns the image map, if there is one, followed by an opening link tag that the caller must
// close. The link itself leads to the entry's page or file, while "rel" carries the address of the
// picture.
std::string CQVExhibitList::BoxLink(const CQVExhibitListItem& entry) {
    const CTMGExtExhibitLoader& exhibit = *m_services.Exhibits;
    std::string extraClass, rel, id, map;
    const std::string extension = Extension(entry.FileName);
    const std::string address = ImageAddress(entry.FileName);
    // The lightbox shows the image itself only when the page can reach it: a file below the
    // site's folder.
    if ((extension == "gif" || extension == "jpg" || extension == "png") && !address.empty()) {
        extraClass = " qvlbPage";
        rel = modQuorvel::HTMLAttribute("rel", address, true);
        if (!exhibit.MapHTML.empty()) {
            // A map name "map12" gives the link the id "img12", the same rule as for scaled images
            // embedded in pages.
            id = modQuorvel::HTMLAttribute("id", Text::ReplaceAll(exhibit.MapName, "map", "img"),
                                           true);
            if (m_imageMap)
                map = m_imageMap(exhibit.MapHTML, exhibit.MapName);
        }
    }
    return map + "<a" + id + " class=\"qvlb" + extraClass + "\" href=\"" + entry.Link + "\"" + rel +
           ">";
}

// Compares path texts only, without looking at the disk. With the folder "out/site", the file
// "out/site/ex/../img/a.jpg" gives "img/a.jpg"; a file elsewhere gives an empty address.
std::string CQVExhibitList::ImageAddress(const std::string& fileName) const {
    if (m_services.OutputFolder.empty())
        return {};
    std::string folder = m_services.OutputFolder.lexically_normal().generic_string();
    // The closing slash keeps "out/site" from matching "out/site2/a.jpg".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    // Backslashes are turned first, since outside Windows a path does not treat them as
    // separators.
    const std::string file = std::filesystem::path(Text::ReplaceAll(fileName, "\\", "/"))
                                 .lexically_normal()
                                 .generic_string();
    if (file.size() <= folder.size() || file.compare(0, folder.size(), folder) != 0)
        return {};
    return file.substr(folder.size());
}

void CQVExhibitList::PageSetup(XmlNode galleryItem, CScriptPage& page) {
    const std::string id = galleryItem.Attribute("id").value_or(std::string());
    // Both sizes are read before the page is touched, so a bad number raises its error without
    // leaving half a setup behind.
    const int32_t width = WholeNumber(galleryItem, "box-width", "100");
    const int32_t height = WholeNumber(galleryItem, "box-height", "200");
    // Tying the rule to the gallery's id lets galleries with other box sizes share a page.
    page.StyleTags += "<style>#" + id + " div.egib { width: " + std::to_string(width) +
                      "px; height: " + std::to_string(height) + "px; }</style>\r\n";
    if (XmlDoc::ChildText(galleryItem, "enable-lightbox", "1") == "0")
        return;
    page.AddLightBoxScript();
    page.AddReadyScript("qv.addLightBoxes('" + id + "','egib'," +
                        modQuorvel::ScriptString(m_services.OpenImageTooltip) + "," +
                        modQuorvel::ScriptString(m_services.GoToPageTooltip) + ");");
}

std::string CQVExhibitList::GetPageHtml(int32_t pageNo, int32_t perPage) const {
    if (m_boxes.empty() || pageNo < 1 || perPage < 1)
        return {};
    // Computed in 64 bits, as a high page number times the page size can exceed 32. With 45 boxes
    // and 20 a page, page 3 runs from 40 to 44; page 4 would start at 60, past the last box, and
    // gives an empty block.
    const int64_t first = static_cast<int64_t>(pageNo - 1) * perPage;
    const int64_t last =
        std::min<int64_t>(static_cast<int64_t>(pageNo) * perPage, std::ssize(m_boxes)) - 1;
    std::string html = "<div id=\"" + m_galleryId + "\" class=\"gallery\">\r\n";
    for (int64_t at = first; at <= last; ++at)
        html += m_boxes[m_order[static_cast<std::size_t>(at)]] + "\r\n";
    return html + "<div style=\"clear: both;\"></div></div>\r\n";
}
