/*
 * Splits a setting at "||" into two trimmed texts; when fewer than two parts are found, the
 * abbreviation is the start of the full text: "Saint Louis" with length 5 gives "Saint".
 */
#include "foundation/CFullAndAbbreviation.h"

#include "foundation/CStrings.h"
#include "platform/base/Utf8.h"

#include <algorithm>
#include <vector>

int CFullAndAbbreviation::Load(std::string_view text, int abbreviationLength) {
    CStrings strings;
    std::vector<std::string> parts(2);
    int found = strings.SplitInto(text, parts, "||", 2, true);
    m_full = CStrings::Trim(parts[0]);
    if (found > 1)
        m_abbreviation = CStrings::Trim(parts[1]);
    else
        m_abbreviation =
            Utf8::Substr(m_full, 0, static_cast<std::size_t>(std::max(abbreviationLength, 0)));
    return found;
}
