#pragma once

#include "items/CQVUItemBase.h"
#include "items/UserItemServices.h"

#include <cstddef>
#include <memory>
#include <string>

class CQVUMapEvents;
class CStringBuilder;
class IMapService;

// The "Map" user item: an interactive map on a custom page with a marker for every place
// where the events that its events entries choose happened. The item writes the map's frame
// (box, title, caption, optional list of markers) and a script that the site's map-view.js and
// the chosen map service's library run in the browser. Places and events are chosen here, in
// one walk over the place table per entry: nothing of the project is evaluated as script.
class CQVUMap : public CQVUItemBase {
public:
    static constexpr int32_t MapContentType = 9;
    static constexpr const char* ScriptFile = "map-view.js";
    static constexpr int32_t ListWidth = 180;
    static constexpr int32_t ListGap = 10;

    explicit CQVUMap(UserItemServices services);

    int32_t ContentType(XmlNode) override { return MapContentType; }
    std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                  const std::string& enclosureTag) override;

    // The service that the item's "map-service" names: "Bing", else Google (the dialog offers
    // only the two). The key comes from the site's properties, never from the program.
    std::unique_ptr<IMapService> NewService(XmlNode item) const;
    // The icon of the k-th marker (from 1) of a numbered entry: "full-01" .. "full-30", and
    // beyond 30 the remainder of k by 30 ("full-01" for the 31st, "full-00" for the 60th).
    static std::string NumberedIcon(std::size_t k);
    // The map's frame for the service code.
    static std::string MapHtml(XmlNode item, const std::string& serviceCode);

private:
    void AddMapScript(XmlNode item, CScriptPage& page, IMapService& service);
    void AddEventMarkers(XmlNode item, CStringBuilder& sb);
    void AddEventsEntry(XmlNode item, const CQVUMapEvents& entry, CStringBuilder& sb);

    UserItemServices m_services;
};
