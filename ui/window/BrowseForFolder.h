#pragma once

#include <string>

// The desktop's folder chooser over the active window: title, and the folder it opens in.
// Returns the chosen folder, or "" when the user cancelled.
std::string BrowseForFolder(const std::string& title, const std::string& startFolder);
