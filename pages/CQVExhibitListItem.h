#pragma once

#include <cstdint>
#include <string>

// One exhibit that a page of the build showed, as the exhibit galleries list it.
struct CQVExhibitListItem {
    int32_t ItemType = 0; // 0: an exhibit, the only kind there is
    int32_t RecNo = 0;    // record number in the exhibit table
    int32_t ExhType = 0;  // 1 text, 2 image, 3 audio, 4 OLE, 5 video
    std::string RLType;   // owner letter: "_" person, "G" event, "M" source, "S" citation, ...
    std::string Caption;
    std::string FileName; // the exhibit's file in the site
    // The page that first showed the exhibit (an image), or the file itself (a document), or
    // the exhibit's own page.
    std::string Link;
    std::string Topic; // the exhibit's name
};
