#pragma once

#include <string>

// One entry of a timeline chart item while its dialogs are open: the six texts of an "entry"
// element.
struct TimelineEntry {
    std::string Title;
    std::string Color;
    // "Subject IDs", "Timeline File" or "Timeline Person".
    std::string EntryType;
    // TMG IDs separated by ";", a timeline file's full path or one TMG ID, by type.
    std::string Text;
    std::string StartYear;
    std::string EndYear;
    bool operator==(const TimelineEntry&) const = default;
};
