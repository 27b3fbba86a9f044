#pragma once

#include "platform/xml/XmlNode.h"

#include <array>
#include <string>
#include <vector>

// The settings of the site's place index, as its item in the site file holds them. The place
// pages and the item both read them through Read, so an absent element means the same to
// both: the map and place-style switches are on unless their element is there and not "1";
// every other switch is on only when its element is "1".
struct PlaceIndexSettings {
    static constexpr int PartCount = 10;
    static constexpr const char* ByPlaces = "By Places";

    std::string Title, Enabled, Url, Menu, Image, Description;
    // Which TMG place parts (addressee ... temple) are levels of the index.
    std::array<bool, PartCount> Levels{};
    std::string MasterFormat;
    bool StaticIndent = false;
    bool ShowInfo = false;
    bool InfoOnly = false;
    bool ShowExcluded = false;
    bool UsePlaceStyle = true;
    bool IndexPageMapLinks = true;
    bool InfoPageMapLinks = true;
    bool OnlyWithLatLong = true;
    bool UseIconForLinks = true;
    // The map web sites by their names in the program's settings file.
    std::vector<std::string> Sites;

    // Whether information pages are made and may limit the index.
    bool InfoPages() const { return ShowInfo; }
    bool OnlyPlacesWithInfo() const { return ShowInfo && InfoOnly; }
    bool MasterByPlaces() const { return MasterFormat == ByPlaces; }
    int WantedParts() const;

    static PlaceIndexSettings Read(XmlNode item);
};
