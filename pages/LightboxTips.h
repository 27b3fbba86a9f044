#pragma once

#include <string>
#include <string_view>

class CQVDFile;

// The site's tooltips of the lightbox's two links, which the pages that show thumbnails give
// the lightbox script.
struct LightboxTips {
    std::string OpenImage, GoToPage;

    static LightboxTips From(const CQVDFile& site);
    // The page's ready script that opens the thumbnails of one kind of owner in the lightbox:
    // "pid" people and places, "sed" sources.
    std::string ExhibitLights(std::string_view owners) const;
};
