/*
 * Passes the search to the event loader, unless no event type has been chosen.
 */
#include "tmg/CQVSharedEvent.h"

#include "tmg/CTMGEventLoader.h"

bool CQVSharedEvent::FindSharedEvent(int32_t personNo, int32_t otherNo,
                                     CTMGEventLoader& loader) const {
    if (EventType == -1)
        return false;
    return loader.FindEventByType(personNo, otherNo, EventType, true);
}
