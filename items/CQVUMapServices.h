#pragma once

#include <functional>
#include <memory>
#include <string>

class CTMGPlaceLoader;

// What the map items take from a build besides the shared people loaders: the build's place
// loader (whose place-format settings a map changes for the length of its markers), the site
// language's culture code for the map library. Place comments pass through the items' memo
// formatter.
struct CQVUMapServices {
    std::shared_ptr<CTMGPlaceLoader> Places;
    std::string CultureCode;
};
