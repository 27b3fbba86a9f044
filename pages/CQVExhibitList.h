#pragma once

#include "pages/CQVExhibitListItem.h"
#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CQVCustomIndexFlag;
class CQVThumbnail;
class CScriptPage;
class CTMGDB;
class CTMGEventLoader;
class CTMGExtExhibitLoader;
class CTMGPersonLoader;

// The exhibits the person, source and place pages showed, each once, in the order they were
// first shown; and, for one "Exhibit Gallery" item at a time, the thumbnail boxes of those that
// pass its filters, handed out page by page. One per build: pages add while they are written,
// the galleries are made after them.
class CQVExhibitList {
public:
    struct Services {
        CTMGDB* DB = nullptr;
        // The build's loaders; Build moves their current records.
        std::shared_ptr<CTMGExtExhibitLoader> Exhibits;
        std::shared_ptr<CTMGPersonLoader> Persons;
        std::shared_ptr<CTMGEventLoader> Events;
        std::shared_ptr<CQVThumbnail> Thumbnail;
        // Image addresses are the files' paths below this folder.
        std::filesystem::path OutputFolder;
        std::string TagClose = ">";
        // The lightbox's tooltips of its two links.
        std::string OpenImageTooltip, GoToPageTooltip;
    };
    // The image map of a thumbnail (map HTML, map name), as the exhibit writer makes it.
    using ImageMapMaker = std::function<std::string(const std::string&, const std::string&)>;

    // Set in a process that writes pages for the build's main process: the exhibits its pages
    // show go there, to be added in page order by the main process (AddItem).
    std::function<void(const CQVExhibitListItem&)> Share;
    explicit CQVExhibitList(Services services);
    ~CQVExhibitList();
    CQVExhibitList(const CQVExhibitList&) = delete;
    CQVExhibitList& operator=(const CQVExhibitList&) = delete;

    // Adds the loader's current exhibit unless it is listed already (the first link stays).
    // folder is where the exhibit files of the site are; link the address the box opens.
    void AddExhibit(const CTMGExtExhibitLoader& exhibit, const std::string& folder,
                    const std::string& link);
    // Adds an exhibit as AddExhibit made it, unless its record is listed already.
    void AddItem(CQVExhibitListItem entry);
    // Filters the listed exhibits by the gallery item, makes their thumbnails and boxes and
    // sorts them; the number of boxes.
    int32_t Build(XmlNode galleryItem);
    // The gallery's box style and, unless switched off, the lightbox script of the page.
    // "box-width" or "box-height" that is not a whole number raises error 13.
    void PageSetup(XmlNode galleryItem, CScriptPage& page);
    // The boxes of one page (pages numbered from 1); "" when the gallery has none.
    std::string GetPageHtml(int32_t pageNo, int32_t perPage) const;

    // A size or count of a gallery item as a whole number (decimals rounded); a text that is
    // no number, an empty one included, is error 13.
    static int32_t WholeNumber(XmlNode item, std::string_view child, const std::string& fallback);

    void SetImageMap(ImageMapMaker maker) { m_imageMap = std::move(maker); }

    int32_t ThumbWidth = 100;
    int32_t ThumbHeight = 100;

private:
    struct Filter;

    bool Passes(const CQVExhibitListItem& entry, const Filter& filter);
    std::string Box(const CQVExhibitListItem& entry, XmlNode galleryItem);
    // The icon a box shows for an exhibit of that type without a thumbnail.
    static std::string TypeIcon(int32_t exhibitType);
    std::string BoxLink(const CQVExhibitListItem& entry);
    std::string ImageAddress(const std::string& fileName) const;

    Services m_services;
    ImageMapMaker m_imageMap;
    std::vector<CQVExhibitListItem> m_entries;
    std::unordered_map<int32_t, std::size_t> m_byRecNo;
    std::vector<std::string> m_boxes;
    std::vector<std::size_t> m_order;
    std::string m_galleryId;
};
