#pragma once

#include <string>

namespace DesktopOpen {

// Hands a document, folder or web address to the desktop's default application (xdg-open)
// without waiting for it. workingFolder empty: the caller's own. False when xdg-open could
// not be started.
bool Open(const std::string& target, const std::string& workingFolder = {});

} // namespace DesktopOpen
