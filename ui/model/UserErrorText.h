#pragma once

#include <optional>
#include <string>

class QVError;

// What the window says when something fails: what went wrong and, for the file commands,
// with which file, in the user's words. The error's number and the routines it passed through
// mean nothing to the user; they go to the program's log.
namespace UserErrorText {

enum class Action { None, Open, New, Save, Close };

// "Quorvel could not open the site file "/sites/family.sdf"." and, after a blank line, what
// went wrong.
std::string Text(Action action, const std::string& path, const QVError& error);
// The user's words for an error report of the program (its version line, the error line with
// number and routines, and the description): "Quorvel could not finish the command." and the
// description. Nothing for a text that is no such report.
std::optional<std::string> FromReport(const std::string& report);

} // namespace UserErrorText
