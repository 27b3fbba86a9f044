/*
 * Turns a marking mode into a yes or no for each tag entry, writes that into the list and reports
 * whether the list now differs.
 */
#include "ui/model/CQVTagListMarks.h"

#include "tmg/CTMGTagTypes.h"

bool CQVTagListMarks::Selected(int mode, int32_t group) {
    // Modes 0 and 1 ignore the group: 0 gives true, 1 or a negative mode gives false.
    if (mode < BirthMarriageDeathBurial)
        return mode == All;
    return group == CTMGTagTypes::GroupBirth || group == CTMGTagTypes::GroupDeath ||
           group == CTMGTagTypes::GroupMarriage || group == CTMGTagTypes::GroupBurial;
}

bool CQVTagListMarks::Mark(int mode, std::vector<CQVListEntry>& tags,
                           const std::vector<int32_t>& groups) {
    bool changed = false;
    for (std::size_t index = 0; index < tags.size(); ++index) {
        const int32_t group = index < groups.size() ? groups[index] : 0;
        const bool selected = Selected(mode, group);
        // Compared before the next line overwrites the old mark.
        changed = changed || tags[index].Selected != selected;
        tags[index].Selected = selected;
    }
    return changed;
}
