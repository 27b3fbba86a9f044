/*
 * Holds 64 short captions, prepared once in the constructor, and returns one for a combination of
 * four 0-or-1 settings and a column from 0 to 3. The constructor and Label must compute the same
 * index, row plus 16 times column, or captions would be swapped without an error.
 */
#include "sitedef/CQVPeopleLabels.h"

#include "platform/base/QVError.h"

namespace {

// Rows in the order ExcludeLiving + 2 FlagSplitsIncluded + 4 LimitLiving + 8 FlagSplitsLimited.
constexpr const char* Captions[16][4] = {
    {"For All", "", "", ""},
    {"For Included Deceased", "", "For Excluded", ""},
    {"For Included", "", "For Excluded", ""},
    {"For Included Deceased", "", "For Excluded", ""},
    {"For Deceased", "For Living", "", ""},
    {"For Included Deceased", "", "", "For Excluded Living"},
    {"For Included Deceased", "For Included Living", "For Excluded Deceased",
     "For Excluded Living"},
    {"For Included Deceased", "", "For Excluded Deceased", "For Excluded Living"},
    {"For Standard", "For Limited", "", ""},
    {"For Included Standard", "For Included Limited", "For Excluded Standard",
     "For Excluded Limited"},
    {"For Included Standard", "For Included Limited", "For Excluded Standard",
     "For Excluded Limited"},
    {"For Included Standard", "For Included Limited", "For Excluded Standard",
     "For Excluded Limited"},
    {"For Standard", "For Limited", "", ""},
    {"For Included Standard", "For Included Limited", "For Excluded Standard",
     "For Excluded Limited"},
    {"For Included Standard", "For Included Limited", "For Excluded Standard",
     "For Excluded Limited"},
    {"For Included Standard", "For Included Limited", "For Excluded Standard",
     "For Excluded Limited"},
};

// Each blank becomes a line break, so captions stand on several short lines.
std::string Stacked(const char* caption) {
    std::string out;
    // An empty caption gives an empty string, which marks a column with no caption for that
    // combination.
    for (const char* c = caption; *c; ++c) {
        if (*c == ' ') {
            out += "\r\n";
        } else {
            out += *c;
        }
    }
    return out;
}

} // namespace

CQVPeopleLabels::CQVPeopleLabels() {
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Stored column by column: row 5, column 3 goes to 5 + 48 = 53.
            m_labels[static_cast<size_t>(row + 16 * column)] = Stacked(Captions[row][column]);
        }
    }
}

const std::string& CQVPeopleLabels::Label(int excludeLiving, int flagSplitsIncluded,
                                          int limitLiving, int flagSplitsLimited,
                                          int column) const {
    // Each setting must be exactly 0 or 1, since a larger value would spill into the next one's
    // weight: excludeLiving 2 would read the row of flagSplitsIncluded 1.
    auto bit = [](int v) { return v == 0 || v == 1; };
    if (!bit(excludeLiving) || !bit(flagSplitsIncluded) || !bit(limitLiving) ||
        !bit(flagSplitsLimited) || column < 0 || column > 3) {
        throw QVError(9, "Subscript out of range", "CQVPeopleLabels.Label");
    }
    // With excludeLiving and limitLiving set and column 3, this is 1 + 4 + 48 = 53, the "For
    // Excluded Living" caption. The largest result is 63.
    int position = excludeLiving + 2 * flagSplitsIncluded + 4 * limitLiving +
                   8 * flagSplitsLimited + 16 * column;
    // Returns a reference into this object, so it must not be used after the object is gone.
    return m_labels[static_cast<size_t>(position)];
}
