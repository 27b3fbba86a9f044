#pragma once

#include <string>
#include <string_view>
#include <vector>

// A table from flag values to words, written by the user as values and texts separated by
// commas, each value followed by its text ("Y, Yes, N, No"). A comma after a backslash belongs
// to the text (the backslash stays). At most 64 pairs; the 64th text takes the rest.
class CTMGFlagDefinition {
public:
    static constexpr int MaxPairs = 64;

    void Load(std::string_view text);
    // The text of the value, or the value itself when the table has none for it.
    std::string Lookup(std::string_view value) const;
    int Count() const { return static_cast<int>(m_texts.size()); }

private:
    std::u32string m_keys; // the first character of each value, in order
    std::vector<std::string> m_texts;
};
