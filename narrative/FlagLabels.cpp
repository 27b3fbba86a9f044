/*
 * Finds a custom flag's field name by its label, using the lists that the database fills in
 * parallel.
 */
#include "narrative/FlagLabels.h"

#include "foundation/CaseMap.h"
#include "tmg/CTMGDB.h"

#include <vector>

namespace FlagLabels {

std::string Flag_ConvertLabelToField(CTMGDB& db, std::string_view label, bool defaultToLabel) {
    std::vector<std::string> labels, names, values;
    // TMG custom flags are one character wide.
    const int count = db.GetFlagFields(labels, names, values, db.GetFlagCount(false), 1);
    // The first matching label wins; labels[i] and names[i] describe the same flag.
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (CaseMap::Instance().EqualsIgnoreCase(labels[at], label))
            return names[at];
    }
    return defaultToLabel ? std::string(label) : std::string();
}

} // namespace FlagLabels
