#pragma once

#include <array>
#include <string>
#include <string_view>

// Turns any text into a file-name-safe text of the same number of characters: letters, digits
// and ".,+_()" stay, accented Latin letters lose their accents, everything else becomes "-".
// Callers lower-case the text first.
class CSafeFileName {
public:
    CSafeFileName();
    std::string Convert(std::string_view text) const;

private:
    std::array<char, 256> m_table;
};
