#include "sitebuild/CQVProgramFolderLists.h"

#include "foundation/FileFunctions.h"

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

std::string CQVProgramFolderLists::FileList(const std::string& folder) {
    std::string relative = folder;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::string extension = relative == "Scripts/Formats"                ? "xsl"
                            : relative == "Menus" || relative == "Sorts" ? "qvs"
                                                                         : "qvi";
    return FileFunctions::ListFiles((m_folder / relative).string(), false, extension, "||");
}

std::string CQVProgramFolderLists::FolderList(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(m_folder / folder, error))
        if (entry.is_directory(error))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : "||") + name;
    return list;
}
