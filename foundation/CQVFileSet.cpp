#include "foundation/CQVFileSet.h"

#include "foundation/CGroupFile.h"

#include "foundation/ProgramFolders.h"
#include "foundation/Utility.h"
#include "platform/base/QVError.h"
#include "platform/files/FileNameCase.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr std::size_t MaxCopiedFiles = 256;
} // namespace

void CQVFileSet::SetProgramFolder(const std::string& folder) {
    m_folders[0] = ProgramFolders::WithSlash(folder);
}

void CQVFileSet::SetUserFolder(const std::string& folder) {
    m_folders[1] = ProgramFolders::ExistingFolder(folder);
}

std::string CQVFileSet::GetFilePaths(const std::string& extension) const {
    std::vector<std::string> taken;
    std::string list;
    bool any = extension.empty() || extension == "*";
    for (int side = 1; side >= 0; --side) {
        const std::string& folder = m_folders[static_cast<std::size_t>(side)];
        if (folder.empty()) {
            continue;
        }
        auto entries = ProgramFolders::List(
            folder, Utility::ErrorSourceText("CQVFileSet", "GetFilePaths", ""));
        for (const auto& entry : entries) {
            if (entry.IsFolder) {
                continue;
            }
            auto dot = entry.Name.rfind('.');
            std::string ext = dot == std::string::npos ? std::string() : entry.Name.substr(dot + 1);
            if (!any && !FileNameCase::Equal(ext, extension)) {
                continue;
            }
            bool known = false;
            for (const auto& name : taken) {
                known = known || FileNameCase::Equal(name, entry.Name);
            }
            if (!known) {
                taken.push_back(entry.Name);
                list += (list.empty() ? "" : "||") + folder + entry.Name;
            }
        }
    }
    return list;
}

void CQVFileSet::CopyFiles(const std::string& outputFolder, const std::string& extension) const {
    std::string source = Utility::ErrorSourceText("CQVFileSet", "CopyFiles", "");
    std::string paths = GetFilePaths(extension);
    CGroupFile writer(outputFolder);
    std::size_t count = 0;
    for (std::size_t start = 0; !paths.empty() && count < MaxCopiedFiles; ++count) {
        std::size_t end = paths.find("||", start);
        std::string path = paths.substr(start, end == std::string::npos ? end : end - start);
        std::string name = path.substr(path.find_last_of("/\\:") + 1);
        if (name != "thumbs.db") {
            try {
                writer.FileCopy(path, name);
            } catch (const QVError& error) {
                throw QVError(75, error.Description(), source);
            }
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 2;
    }
}
