#pragma once

#include <string>

// One map web site as the program's settings file describes it (section "Map " + name).
struct CQVPlaceMapSite {
    // Script expression deciding, per place, whether the link is written; empty: always.
    std::string Condition;
    // Address template for places with a known position, and for all others.
    std::string HRefLatLong;
    std::string HRefPlace;
    // The ready attribute text ` target="name"` (framed sites only), or empty.
    std::string LinkTarget;
    // The link's content, written as the settings file gives it (it may hold markup).
    std::string LinkText;
    // First half of the link's title; the place's name follows it.
    std::string TitleText;
    std::string Name;
};
