#include "ui/model/UserDataFolderChoice.h"

#include <filesystem>
#include <system_error>

namespace UserDataFolderChoice {

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

} // namespace

std::string StartText(const std::string& current) {
    const std::string folder = Trimmed(current);
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error))
        return {};
    return folder;
}

std::string NewSetting(const std::string& entered) {
    if (entered.empty())
        return {};
    return entered.back() == '/' ? entered : entered + "/";
}

} // namespace UserDataFolderChoice
