#pragma once

#include <functional>
#include <memory>
#include <string>

class CTMGPlaceLoader;

// What the map items take from a build besides the shared people loaders: the build's place
// loader (whose place-format settings a map changes for the length of its markers), the site
// language's culture code for the map library, the "Primary Tags Only" setting and the memo
// formatter of place comments.
struct CQVUMapServices {
    std::shared_ptr<CTMGPlaceLoader> Places;
    std::string CultureCode;
    bool PrimaryTagsOnly = false;
    std::function<std::string(const std::string& memo)> FormatMemo;
};
