/*
 * Builds the headings for all 16 switch settings once, in the constructor, so that Label only
 * looks one up. The constructor and Label share Index, which fixes the layout of the 64 strings.
 * An empty heading means that the column has no group of its own under those switches, and
 * CQVPeoplePanel derives its group switches from that.
 */
#include "ui/model/CQVPeopleLabels.h"

#include <array>

namespace {

using Headings = std::array<const char*, 4>;

// The headings while no limit flag is chosen, by D, L and F.
Headings Unflagged(int l, int f, int d) {
    // Without D the living get no columns of their own, so columns 1 and 3 are empty in each case.
    if (d == 0) {
        if (l == 0 && f == 0)
            return {"For All", "", "", ""};
        if (l == 0)
            return {"For Included", "", "For Excluded", ""};
        return {"For Included Deceased", "", "For Excluded", ""};
    }
    if (l == 0 && f == 0)
        return {"For Deceased", "For Living", "", ""};
    if (l == 1 && f == 0)
        return {"For Included Deceased", "", "", "For Excluded Living"};
    if (l == 0)
        return {"For Included Deceased", "For Included Living", "For Excluded Deceased",
                "For Excluded Living"};
    // Only L and F both set is left here; no living person is included, so column 1 is empty.
    return {"For Included Deceased", "", "For Excluded Deceased", "For Excluded Living"};
}

// The headings while a limit flag is chosen: D does not matter.
Headings Flagged(int l, int f) {
    if (l == 0 && f == 0)
        return {"For Standard", "For Limited", "", ""};
    // Either L or F is enough to split included from excluded people.
    return {"For Included Standard", "For Included Limited", "For Excluded Standard",
            "For Excluded Limited"};
}

std::string OneWordPerLine(const char* text) {
    // An empty text stays empty, which the panel's test for unused columns relies on.
    std::string result;
    for (const char* c = text; *c; ++c) {
        if (*c == ' ')
            result += "\r\n";
        else
            result += *c;
    }
    return result;
}

// Index needs exact 0 or 1; a switch value of 2 would otherwise reach another setting's headings.
int Bit(int value) {
    return value != 0 ? 1 : 0;
}

} // namespace

CQVPeopleLabels::CQVPeopleLabels() {
    for (int l = 0; l < 2; ++l)
        for (int f = 0; f < 2; ++f)
            for (int d = 0; d < 2; ++d)
                for (int g = 0; g < 2; ++g) {
                    const Headings headings = g ? Flagged(l, f) : Unflagged(l, f, d);
                    for (int column = 0; column < 4; ++column)
                        m_labels[Index(l, f, d, g, column)] = OneWordPerLine(headings[column]);
                }
}

std::size_t CQVPeopleLabels::Index(int l, int f, int d, int g, int column) {
    // The switches form a binary number with L highest, then four columns each: L=1, F=0, D=1, G=0
    // is 10, so column 3 is at 43. The highest index is 15 * 4 + 3 = 63.
    return static_cast<std::size_t>((((l * 2 + f) * 2 + d) * 2 + g) * 4 + column);
}

const std::string& CQVPeopleLabels::Label(int excludeLiving, int includeFlag, int limitDetails,
                                          int limitFlag, int column) const {
    // Static because a reference to it is returned.
    static const std::string none;
    if (column < 0 || column > 3)
        return none;
    return m_labels[Index(Bit(excludeLiving), Bit(includeFlag), Bit(limitDetails), Bit(limitFlag),
                          column)];
}
