#pragma once

#include <cstdint>

// What the sentence handlers ask the people filter about a person: whether the name may be
// written in a given place, and whether the person's details (dates, relatives) may be shown.
class IQVPeopleVisibility {
public:
    // Places where names appear (the filter's show-name contexts).
    enum Context : int32_t { Witness = 3, ParentName = 4 };

    virtual ~IQVPeopleVisibility() = default;
    virtual bool ShowName(int32_t person, int32_t context) const = 0;
    // As a principal of an event of that TMG tag-type group.
    virtual bool ShowNameForGroup(int32_t person, int32_t group) const = 0;
    virtual bool IsIncluded(int32_t person) const = 0;
    virtual bool IsLimited(int32_t person) const = 0;
};
