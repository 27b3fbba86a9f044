#pragma once

class CTMGEventLoader;
class CTMGTag;

// The event list of the person entry under way, as memo formatting borrows it: an event is
// added at the end for the time its memo is formatted and then taken off again.
class IEventList {
public:
    virtual ~IEventList() = default;
    // Adds the event the loader is positioned on; the new last entry, or null when the event
    // was not added (its tag type has no sentence), in which case the list is unchanged.
    virtual const CTMGTag* Events_AddCurrent(CTMGEventLoader& events) = 0;
    // Takes the last entry off the list.
    virtual void Events_RemoveLast() = 0;
};
