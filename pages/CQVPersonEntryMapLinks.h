#pragma once

#include "pages/CQVPlaceMapLinks.h"

#include <functional>
#include <string>

class CFileChoice;
class CTMGPlaceLoader;

// The map links that follow place names on person pages: the map services of the settings
// file's "WebMap" choice list that the site switches on ("Places." + service name), written
// after each place as a superscript row of text links or as a run of icons. The site's settings
// are read once, when the object is made at the start of a build.
class CQVPersonEntryMapLinks {
public:
    static constexpr int MaxServices = 64;
    // The value of a site definition setting, "Section.Name".
    using SiteValue = std::function<std::string(const std::string&)>;

    CQVPersonEntryMapLinks(const SiteValue& site, CFileChoice& programSettings);

    // The markup to put right after the place name of the place loader's current place; "" when
    // the place gets no links.
    std::string GetMapLinks(CTMGPlaceLoader& places);

    // Only places with a known position (or otherwise allowed) get links.
    bool NeedLatLong = true;
    // The place map links, for callers that want to hear of unreadable positions.
    CQVPlaceMapLinks& Links() { return m_links; }

private:
    CQVPlaceMapLinks m_links;
    bool m_useIcon = true;
};
