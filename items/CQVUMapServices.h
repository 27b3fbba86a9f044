#pragma once

#include <string>

// What the map items take from a build besides the people list's page context (whose place
// loader's place-format settings a map changes for the length of its markers): the site
// language's culture code for the map library. Place comments pass through the items' memo
// formatter.
struct CQVUMapServices {
    std::string CultureCode;
};
