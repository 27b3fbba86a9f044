#pragma once

#include <string>
#include <string_view>

// A setting of the form full text "||" abbreviation, with a default abbreviation cut from the
// full text when the setting gives none.
class CFullAndAbbreviation {
public:
    // Returns the number of parts found (0, 1 or 2).
    int Load(std::string_view text, int abbreviationLength);

    const std::string& Full() const { return m_full; }
    const std::string& Abbreviation() const { return m_abbreviation; }

private:
    std::string m_full;
    std::string m_abbreviation;
};
