#pragma once

#include <string>
#include <string_view>

class CTMGDB;

// The project's custom flags by the labels the user sees in the Site Definition File.
namespace FlagLabels {

// The person-table field name of the project's custom flag whose label equals the label
// (letter case ignored); when no flag has that label, the label itself if defaultToLabel,
// else "".
std::string Flag_ConvertLabelToField(CTMGDB& db, std::string_view label, bool defaultToLabel);

} // namespace FlagLabels
