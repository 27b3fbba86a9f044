/*
 * Turns the stored folder into a starting text and an entered path into a setting, with an empty
 * string standing for no folder in both.
 */
#include "ui/model/UserDataFolderChoice.h"

#include "foundation/TextToolkit.h"

#include <filesystem>
#include <system_error>

namespace UserDataFolderChoice {

std::string StartText(const std::string& current) {
    const std::string folder = std::string(Text::TrimBlanksAndTabs(current));
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error))
        return {};
    return folder;
}

std::string NewSetting(const std::string& entered) {
    if (entered.empty())
        return {};
    // "/data" becomes "/data/"; "/data/" stays as it is.
    return entered.back() == '/' ? entered : entered + "/";
}

} // namespace UserDataFolderChoice
