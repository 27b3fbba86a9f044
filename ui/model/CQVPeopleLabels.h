#pragma once

#include <array>
#include <string>

// The column headings of the people detail grid. Which groups of people a site tells apart
// depends on four switches: exclude living (L), include by flag (F), limit details for the
// living (D) and limit by flag (G). Each heading keeps one word per line (blanks stored as CR
// LF) because the heading labels are narrow and centred.
class CQVPeopleLabels {
public:
    CQVPeopleLabels();

    // Each switch is 0 or 1 (anything else counts as 1); column 0 to 3 (IS, IL, ES, EL).
    // A column outside 0 to 3 has no heading.
    const std::string& Label(int excludeLiving, int includeFlag, int limitDetails, int limitFlag,
                             int column) const;

private:
    static std::size_t Index(int l, int f, int d, int g, int column);

    std::array<std::string, 64> m_labels;
};
