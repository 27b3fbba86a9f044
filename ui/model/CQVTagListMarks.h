#pragma once

#include "sitedef/CQVDFile.h"

#include <cstdint>
#include <vector>

// The three buttons under the tag list of the property panel: mark every tag type, none, or
// only those of the Birth, Death, Marriage and Burial groups.
class CQVTagListMarks {
public:
    enum Mode { All = 0, None = 1, BirthMarriageDeathBurial = 2 };

    // Marks tags by mode; groups holds each entry's tag group in the same order (an entry
    // without one belongs to no group). Returns whether any mark changed.
    static bool Mark(int mode, std::vector<CQVListEntry>& tags, const std::vector<int32_t>& groups);
    static bool Selected(int mode, int32_t group);
};
