/*
 * Precomputes the answers of a flag test so that Test is only a lookup on the value's first
 * character. SetFilter rebuilds both the code table and the set for characters outside it, and the
 * constructor calls it so that the answers are defined from the start.
 */
#include "narrative/CTMGFlagFilter.h"

#include "platform/base/Utf8.h"
#include "platform/base/Windows1252.h"

namespace {

char32_t FirstCharacter(std::string_view value) {
    if (value.empty())
        return 0;
    std::size_t pos = 0;
    return Utf8::Decode(value, pos);
}

} // namespace

CTMGFlagFilter::CTMGFlagFilter() {
    SetFilter("", true, "");
}

void CTMGFlagFilter::SetFilter(const std::string& flagField, bool include,
                               const std::string& values) {
    m_flagField = flagField;
    m_include = include;
    // Every code starts with the answer for unlisted values and listed ones are then overwritten:
    // including "Y" leaves only code 89 true.
    m_pass.fill(!include);
    m_otherListed.clear();
    m_otherPass = !include;
    for (std::size_t pos = 0; pos < values.size();) {
        const char32_t ch = Utf8::Decode(values, pos);
        const int code = Windows1252::FromCodePoint(ch);
        if (code >= 0)
            m_pass[static_cast<std::size_t>(code)] = include;
        else
            m_otherListed.insert(ch);
    }
}

bool CTMGFlagFilter::Test(std::string_view value) const {
    const char32_t ch = FirstCharacter(value);
    const int code = Windows1252::FromCodePoint(ch);
    if (code >= 0)
        return m_pass[static_cast<std::size_t>(code)];
    return m_otherListed.count(ch) ? m_include : m_otherPass;
}

void CTMGFlagFilter::Clear() {
    m_flagField.clear();
    m_include = true;
}
