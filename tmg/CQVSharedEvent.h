#pragma once

#include <cstdint>

class CTMGEventLoader;

// One event of a chosen tag type that a person shares with another person of the entry (a
// spouse in a family group), as the person entry shows it.
class CQVSharedEvent {
public:
    // The tag type looked for; -1 looks for none.
    int32_t EventType = -1;

    // True when personNo is a principal of an event of EventType whose other principal is
    // otherNo (-1: any); the loader then holds that event. With no type the loader is untouched.
    bool FindSharedEvent(int32_t personNo, int32_t otherNo, CTMGEventLoader& loader) const;
};
