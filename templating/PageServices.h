#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CScriptPage;

// A site graphic that a page shows: its file name and pixel size.
struct PageGraphic {
    std::string FilePath;
    int32_t Width = 0;
    int32_t Height = 0;
};

// Program-wide values of a build that page contexts read, and the page writers of other
// subsystems that the Page object asks for links. The build fills it; an unset service gives
// the empty text, as an unknown person, exhibit or place does.
struct PageServices {
    std::string TagClose = ">";      // "/>" on XHTML sites
    std::string CanonicalBaseURL;    // with its trailing "/", or empty
    std::string URLPrefix;           // before page links
    std::string PageSuffix = ".htm"; // "." and the page file suffix

    // The person being written (reference ID -1) or the person of a reference ID.
    std::function<std::string(int32_t refId)> PersonHREF;
    std::function<std::string(int32_t refId, const std::string& caption)> PersonPageLink;
    std::function<std::string(const std::string& exhibitName)> ExhibitHRef;
    std::function<std::string(const std::string& place, bool info)> PlaceHREF;
    std::function<std::string(int32_t sourceNumber, const std::string& detail)> Cite;
    std::function<std::string(const std::string& title)> CitationList;
    // A site graphic by name in the theme and site folders.
    std::function<std::optional<PageGraphic>(const std::string& name)> FindGraphic;
    // A button image ("previous", "next") for the page link items.
    std::function<std::optional<PageGraphic>(const std::string& name)> LoadItemImage;
    // Adds the request of one enabled web-font item to the page.
    std::function<void(XmlNode item, CScriptPage& page)> AddWebFontItem;
    // The enabled web-font items of each page set, looked up in the site file the first time a
    // page of that set asks: every page asks, and the items do not change while a build runs.
    mutable std::map<std::string, std::vector<XmlNode>> WebFontItemsByPageSet;
    // The latest entries (at most maximum) of the news feed at url as an entry list, read
    // during the build; "" when it cannot be read (logged) or outside a build.
    std::function<std::string(const std::string& url, int32_t maximum, const std::string& format)>
        FeedEntries;
    // The layout of a page set.
    std::function<std::string(int32_t pageSetNumber)> PageSetLayoutName;
    // The host of the JavaScript API loader and of the web-font style sheets.
    std::string ScriptApiHost = "https://www.google.com";
    std::string WebFontHost = "https://fonts.googleapis.com";
};
