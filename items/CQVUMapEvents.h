#pragma once

#include "media/CQVMapPlaceFilter.h"
#include "platform/xml/XmlNode.h"

#include <string>

// One events entry of a map item (a "map-item" element with t="events"): which events and
// places it shows and how its markers and connecting line look.
class CQVUMapEvents {
public:
    explicit CQVUMapEvents(XmlNode entry);

    // Whether an element is an events entry of a map.
    static bool IsEventsEntry(XmlNode element);

    XmlNode Entry() const { return m_entry; }
    std::string Title;
    std::string Icon;
    bool Numbered = false;
    bool ShowLabel = true;
    bool ShowCoordinates = true;
    bool ShowComment = false;
    bool PrimaryOnly = false;
    bool AddLine = false;
    std::string LineColor;
    std::string LineWidth;
    std::string FlagLabel;
    CQVMapPlaceFilter PlaceFilter;

private:
    XmlNode m_entry;
};
