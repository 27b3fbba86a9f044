/*
 * Evaluates one named text filter. The emptiness tests trim the value and ignore the operand; the
 * others compare case-folded but untrimmed texts.
 */
#include "foundation/CodeBase.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"

#include <string>

namespace CodeBase {

bool TextFilterMatch(std::string_view value, std::string_view op, std::string_view operand) {
    if (op == "Is Empty")
        return CStrings::Trim(value).empty();
    if (op == "Is Not Empty")
        return !CStrings::Trim(value).empty();
    const CaseMap& caseMap = CaseMap::Instance();
    std::u32string v = caseMap.Folded(value);
    std::u32string o = caseMap.Folded(operand);
    // An empty operand is found at position 0 of any value, so "Contains" then passes everything
    // and "Does Not Contain" nothing.
    if (op == "Contains")
        return v.find(o) != std::u32string::npos;
    if (op == "Does Not Contain")
        return v.find(o) == std::u32string::npos;
    if (op == "Equals")
        return v == o;
    if (op == "Does Not Equal")
        return v != o;
    if (op == "Starts With")
        return v.starts_with(o);
    if (op == "Ends With")
        return v.ends_with(o);
    return false;
}

} // namespace CodeBase
