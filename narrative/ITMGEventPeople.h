#pragma once

#include "foundation/CSetLong.h"
#include "narrative/ITMGWitnessList.h"

#include <cstdint>
#include <string>

// The people of one event as the narrative may name them (principals and witnesses the people
// filter shows, each with a role), loaded on the first question about them.
class ITMGEventPeople : public ITMGWitnessList {
public:
    virtual void LoadTag(int32_t eventRecNo, int32_t subject) = 0;
    virtual bool IsLoaded() const = 0;
    virtual int32_t Count() const = 0;
    virtual int32_t PersonAt(int32_t position) const = 0;
    // The people whose role is role (any letter case), in list order.
    virtual CSetLong PeopleWithRole(const std::string& role) const = 0;
};
