#pragma once

#include "narrative/ITMGPlaceHost.h"
#include "platform/base/RecentSlots.h"

#include <cstdint>
#include <functional>
#include <string>

class CQVSiteSearch;
class CTMGPlaceIndex;
class CTMGPlaceLoader;
class CTMGSentenceFormat;

// The text of a place as person entries show it: linked to its entry on the place index pages
// when the site has them and the index selected the place, followed by the place's map links.
// While person pages are written it also feeds the places the entries mention into the site
// search data. The place variables of sentences and the entry writer's place values share it.
class CQVPlaceLinks : public ITMGPlaceHost {
public:
    // How the place index link is written.
    struct Settings {
        std::string URLPrefix;
        std::string PageSuffix = ".htm";
    };

    explicit CQVPlaceLinks(Settings settings) : m_settings(std::move(settings)) {}

    // ---- late-bound parts (all borrowed; any may be absent)
    // Formats the place text (printer codes to HTML, text escaped).
    CTMGSentenceFormat* Formatter = nullptr;
    // The place index of the build's place pages, once they are made; none: places are not
    // linked.
    std::function<CTMGPlaceIndex*()> PlaceIndex;
    // The search data writer and the place loader it is given places with; set only while
    // person pages are written, and places are added when the search data lists places.
    CQVSiteSearch* Search = nullptr;
    CTMGPlaceLoader* SearchPlaceLoader = nullptr;

    // The map-link markup of a place for person entries.
    using MapLinkMaker = std::function<std::string(CTMGPlaceLoader&)>;
    void SetMapLinks(MapLinkMaker mapLinks);

    // ITMGPlaceHost
    std::string PlaceFormatWithLink(CTMGPlaceLoader& places, bool addComma,
                                    bool addMarker) override;
    std::string GetPersonEntryMapLinks(CTMGPlaceLoader& places) override;
    void PlaceReference(int32_t placeNumber) override;

private:
    // The map links of the loader's current place, formatted as formatted; from memory when
    // that place was written in that form before.
    const std::string& RememberedMapLinks(CTMGPlaceLoader& places, const std::string& formatted);

    Settings m_settings;
    MapLinkMaker m_makeMapLinks;
    // The map links written lately, by place record: a place's links are made by scripts and
    // templates, and the same places stand in the sentences of whole families. A link's title
    // holds the place text, so a slot holds the form the place was written in.
    struct MapLinksOfPlace {
        const CTMGPlaceLoader* Loader = nullptr; // none: an empty slot
        int32_t RecNo = 0;
        std::string Formatted;
        std::string Links;
    };
    RecentSlots<MapLinksOfPlace, 4096> m_mapLinks;
};
