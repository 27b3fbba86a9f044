#pragma once

#include "platform/xml/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CImageUtility;
class CQVCustomIndexes;
struct CQVUCalendarServices;
class CQVDFile;
struct CQVUMapServices;
class CQVThumbnail;
class CScriptPage;
struct PeopleListServices;

// The people of the site as the ID lookup item's table needs them.
struct IdLookupPeople {
    std::vector<int32_t> Numbers; // the person numbers of the data set, ascending
    std::function<bool(int32_t perNo)> IsIncluded;
    std::function<int32_t(int32_t perNo)> RefID;
    // Group and page separated by "," (the group empty without group folders); "" when the
    // person has no page.
    std::function<std::string(int32_t perNo)> PageParameters;
    // The lookup table, made once for every ID lookup item of a build (each item object is
    // made for one call, and every one carries the same table).
    std::shared_ptr<std::optional<std::string>> Table =
        std::make_shared<std::optional<std::string>>();
};

// What the user items ask of the program and of the build. Outside a build (editing items)
// only Site is set; the items then serve for their dialogs and content types.
struct UserItemServices {
    std::shared_ptr<CQVDFile> Site;
    // The page file suffix with its full stop (".htm"), or "" for none.
    std::string PageSuffix = ".htm";
    // A program-folder template (path below the program folder with "/", such as
    // "Scripts/Search/search.htm") expanded by the page-script host without a Page object;
    // "" when the file is missing.
    std::function<std::string(const std::string& path)> ExpandTemplate;
    // The program folder; the DNA charts find their test catalogue below it.
    std::filesystem::path ProgramFolder;
    // The people the ID lookup items can find; none outside a build.
    std::shared_ptr<const IdLookupPeople> LookupPeople;
    // The list entry of a page item: "<li>" (or "<dt>"/"<dd>" for listTag "dl") with its
    // link; nothing when the item has no address. The third argument is appended to the
    // address; the items pass "".
    std::function<std::optional<std::string>(XmlNode item, const std::string& listTag,
                                             const std::string& target)>
        ItemGetLink;
    // The address of an item from its child propertyName ("url"); "" when it has none.
    std::function<std::string(XmlNode item, const std::string& propertyName)> ItemGetURL;
    // The chart HTML of a chart item placed on a custom page; none outside a build (chart
    // items then place only their own text).
    std::function<std::string(XmlNode item, CScriptPage& page)> MakeChart;
    // Imports a chart made with Visual Chartform into a new chart item: asks for the chart
    // file and the picture quality and stores the chart's values. False when the user
    // cancelled or the import failed (it reports its own errors). None outside the window.
    std::function<bool(XmlNode item)> ImportVcfChart;
    // The loaders and writers a list of people needs; none outside a build.
    std::shared_ptr<const PeopleListServices> PeopleList;
    // The site's "Database.Primary Tags Only": calendars and maps show primary events only.
    bool PrimaryTagsOnly = false;
    // The item date object, memo formatter and primary-tags option of calendars; none
    // outside a build.
    std::shared_ptr<const CQVUCalendarServices> Calendar;
    // What the map items take from the build besides PeopleList; none outside a build (maps
    // then show their frame and no markers).
    std::shared_ptr<const CQVUMapServices> Maps;
    // The writer of the custom indexes' lists; none outside a build (the indexes are empty).
    std::shared_ptr<CQVCustomIndexes> CustomIndexes;
    // A line of the build log; none outside a build.
    std::function<void(const std::string& text)> LogLine;
    // An error of the build (level 2) or a warning (level 1) in the build log; none outside a
    // build.
    std::function<void(int32_t level, const std::string& text)> ReportError;
    // What pictures and image galleries use; none outside a build.
    // The build's one image facts object: the facts of an image hold only until the next
    // image is read.
    std::shared_ptr<CImageUtility> Images;
    // The build's thumbnail maker (its keys run over the build).
    std::shared_ptr<CQVThumbnail> Thumbnails;
    // The full path of a site graphic by its name, or "" when no graphic folder holds it.
    std::function<std::string(const std::string& graphicName)> GraphicPath;
    // The image map of a picture made for the page (hot spots of people link their pages).
    std::function<std::string(const std::string& mapHTML, const std::string& mapName)> ImageMap;
    // Writes the image page of the image the facts object holds; the page's file name.
    std::function<std::string(CImageUtility& image)> MakeImagePage;
    // Reads a news feed during the build: its text, or nothing with the reason in error. None
    // outside a build (feed boxes then stay empty).
    std::function<std::optional<std::string>(const std::string& url, std::string& error)> FetchFeed;
    // A TMG memo (a text with its codes, such as a DNA result's comments) as page text; none
    // outside a build.
    std::function<std::string(const std::string& memo)> FormatMemo;
    // The texts of count entries, joined in order: part(first, end) writes the entries
    // [first, end). The build spreads the parts over its worker processes when several build
    // the site; none outside a build (the item then writes them all at once).
    using PartText = std::function<std::string(std::size_t first, std::size_t end)>;
    std::function<std::string(std::size_t count, const PartText& part)> JoinedInParts;
    // The input folder with a trailing "/".
    std::string InputFolder;
    // The tag end of the site's HTML format: "/>" or ">".
    std::string TagClose = ">";
    bool SiteIsFramed = false;
};
