#pragma once

#include <array>
#include <string>

// The captions of the four columns of the People section (included standard, included limited,
// excluded standard, excluded limited) for every way of splitting people. An empty caption
// means the class does not exist for that split and its column is hidden.
class CQVPeopleLabels {
public:
    CQVPeopleLabels();
    // Each switch 0 or 1, column 0 to 3; anything else raises error 9 (subscript out of range).
    const std::string& Label(int excludeLiving, int flagSplitsIncluded, int limitLiving,
                             int flagSplitsLimited, int column) const;

private:
    std::array<std::string, 64> m_labels;
};
