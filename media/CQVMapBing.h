#pragma once

#include "media/IMapService.h"

#include <string>

// The map service of the Bing Maps control: the control loads asynchronously and calls
// addBingMaps, which starts the maps that the page queued in qv.bingMaps while it loaded.
class CQVMapBing : public IMapService {
public:
    static constexpr const char* Code = "virtual-earth";
    // The site property that holds the key of the map control.
    static constexpr const char* KeyProperty = "Bing Maps Key";
    static constexpr const char* LibraryURL =
        "https://www.bing.com/api/maps/mapcontrol?callback=addBingMaps";

    // key: the site's key ("" for none).
    explicit CQVMapBing(std::string key);

    void MapOpen(CStringBuilder& sb, XmlNode item) override;
    void MapClose(CStringBuilder& sb, XmlNode item) override;
    void AddScriptToPage(CScriptPage& page, const CStringBuilder& sb, XmlNode item) override;
    void PageInitialization(CStringBuilder& sb, XmlNode item, CScriptPage& page) override;
    std::string ServiceCode() const override { return Code; }

private:
    std::string m_key;
};
