#pragma once

#include <string>
#include <string_view>

// Names as the person indexes show them, from the surname-first form of a name ("Smith, John"),
// whose parts may be missing: "Cartland," (no given name), ", Daughter" (no surname), "," or ""
// (no name at all). A missing part never shows as a lone comma.
namespace IndexNames {

// The name without the comma (and blanks) that stand where its surname is missing.
std::string WithoutLeadingComma(std::string name);
// The name without its surname head: surname (compared without regard to case), the comma
// after it and the blanks that follow; the name as it is when it does not begin so.
std::string WithoutSurname(std::string name, std::string_view surname);
// The whole name: without a leading comma, a surname alone followed by noName, and noName for
// a name without parts.
std::string FullName(const std::string& name, const std::string& noName);

} // namespace IndexNames
