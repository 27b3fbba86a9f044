#pragma once

#include <string>

// The Set User Data Folder preference without its window: the text the folder window starts
// with, and the setting an entered path becomes.
namespace UserDataFolderChoice {

// The current folder without blanks at either end; "" when it names no existing folder.
std::string StartText(const std::string& current);
// The entered path with a trailing separator, or "" (no user data folder) when it is empty.
std::string NewSetting(const std::string& entered);

} // namespace UserDataFolderChoice
