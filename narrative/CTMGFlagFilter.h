#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>

// One test of a TMG custom flag: the flag holds one of the listed values (Include) or none of
// them (Exclude). Only the first character of a flag value counts, compared exactly (a listed
// Y does not match y). Include with no values passes nobody; Exclude with no values passes
// everybody.
class CTMGFlagFilter {
public:
    CTMGFlagFilter();

    // Stores the three settings and rebuilds the answers.
    void SetFilter(const std::string& flagField, bool include, const std::string& values);
    // The answer for the value's first character; an empty value is answered as code 0.
    bool Test(std::string_view value) const;
    const std::string& FlagField() const { return m_flagField; }
    bool Include() const { return m_include; }
    // Forgets the settings; the answers stay those of the last SetFilter.
    void Clear();

private:
    std::string m_flagField;
    bool m_include = true;
    // Answers by Windows-1252 code, as TMG stores its flags.
    std::array<bool, 256> m_pass{};
    // Listed characters that Windows-1252 cannot hold; such a flag value matches only itself
    // instead of being folded onto some other code.
    std::set<char32_t> m_otherListed;
    bool m_otherPass = false;
};
