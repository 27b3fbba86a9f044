#pragma once

#include <string>

class QVError;

// What the window says when a site file cannot be opened, made or saved: what went wrong and
// with which file, in the user's words. The error's number and the routines it passed through
// mean nothing to the user; they go to the program's log.
namespace FileErrorText {

enum class Action { None, Open, New, Save, Close };

// "Quorvel could not open the site file "/sites/family.sdf"." and, after a blank line, what
// went wrong.
std::string Text(Action action, const std::string& path, const QVError& error);

} // namespace FileErrorText
