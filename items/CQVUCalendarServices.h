#pragma once

#include <functional>
#include <memory>
#include <string>

class CTMGDate;

// What a calendar takes from the build beside the loaders of the lists of people: the build's
// one date object of chart boxes and calendars. Names pass through the items' memo formatter.
struct CQVUCalendarServices {
    // The date object of the items; its template stays set after a calendar compiled its own.
    std::shared_ptr<CTMGDate> ItemDate;
    // Gives ItemDate the site's date words, weekday and month names, then compiles the
    // template.
    std::function<void(const std::string& dateTemplate)> PrepareItemDate;
};
