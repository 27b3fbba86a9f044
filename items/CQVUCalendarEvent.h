#pragma once

#include <string>

// One event a calendar shows: what the walk over the event table kept of it, and the people
// and note written into the page's calendar data.
struct CQVUCalendarEvent {
    std::string EDate; // the TMG date value
    bool ShowLabel = true;
    // The people as a script array text: one [group, page, reference ID, name] entry each.
    std::string PRef;
    std::string Note;
};
