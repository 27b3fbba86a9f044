#pragma once

#include <filesystem>

// The user's folders as the XDG base-directory and user-dirs conventions define them.
namespace XdgFolders {

std::filesystem::path Home();
// $XDG_CONFIG_HOME, default ~/.config
std::filesystem::path ConfigHome();
// $XDG_DATA_HOME, default ~/.local/share
std::filesystem::path DataHome();
// XDG_DOCUMENTS_DIR of ~/.config/user-dirs.dirs, default ~/Documents
std::filesystem::path Documents();
// $TMPDIR, default /tmp
std::filesystem::path Temp();

} // namespace XdgFolders
