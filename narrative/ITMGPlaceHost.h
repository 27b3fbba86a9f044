#pragma once

#include <cstdint>
#include <string>

class CTMGPlaceLoader;

// The build's services around the places of narrative text: links to the place index, map
// links and the search data. The place handler works without one (plain place text, no map
// links, no search data).
class ITMGPlaceHost {
public:
    virtual ~ITMGPlaceHost() = default;
    // The current place of the loader as HTML, linked to its place-index entry where the site
    // has one, followed by its map links, then the name-end marker (addMarker) and "," when the
    // place text holds a comma (addComma).
    virtual std::string PlaceFormatWithLink(CTMGPlaceLoader& places, bool addComma,
                                            bool addMarker) = 0;
    // The map links of the loader's current place for person entries; "" when there are none.
    virtual std::string GetPersonEntryMapLinks(CTMGPlaceLoader& places) = 0;
    // The place is mentioned in the current person's entry (search data).
    virtual void PlaceReference(int32_t placeNumber) = 0;
};
