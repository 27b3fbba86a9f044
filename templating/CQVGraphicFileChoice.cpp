#include "templating/CQVGraphicFileChoice.h"

#include "foundation/CStrings.h"
#include "foundation/ProgramFolders.h"
#include "platform/image/ImageInfoReader.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

bool IsGraphicExtension(std::string extension) {
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return extension == "gif" || extension == "jpg" || extension == "png" || extension == "jpeg";
}

// A name is looked up inside the folders only: no absolute paths, no "..".
bool StaysInside(std::string_view name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != name.npos)
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == name.npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// The sub-folder of folder (components matched without regard to case), with a trailing
// "/"; "" when it does not exist.
std::string SubFolder(std::string folder, const std::string& subFolder) {
    std::size_t start = 0;
    while (start < subFolder.size()) {
        std::size_t end = subFolder.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = subFolder.size();
        if (end > start) {
            auto found = ProgramFolders::FindEntry(folder, subFolder.substr(start, end - start));
            std::error_code error;
            if (!found || !fs::is_directory(*found, error))
                return {};
            folder = ProgramFolders::WithSlash(found->string());
        }
        start = end + 1;
    }
    return folder;
}

} // namespace

CQVGraphicFileChoice::CQVGraphicFileChoice(std::string inputFolder, std::string themeFolder,
                                           std::string userThemesFolder,
                                           std::string programThemesFolder)
    : m_folders{ProgramFolders::ExistingFolder(inputFolder),
                ProgramFolders::ExistingFolder(themeFolder),
                ProgramFolders::ExistingFolder(userThemesFolder),
                ProgramFolders::ExistingFolder(programThemesFolder)} {}

std::string CQVGraphicFileChoice::GetFilePath(std::string_view graphicName) const {
    if (!StaysInside(graphicName))
        return {};
    const CStrings strings;
    std::string subFolder = strings.FolderPath(graphicName);
    const std::string pattern = strings.FileName(graphicName) + ".*";
    for (const std::string& root : m_folders) {
        if (root.empty())
            continue;
        std::string folder = ProgramFolders::WithSlash(root);
        if (!subFolder.empty() && (folder = SubFolder(folder, subFolder)).empty())
            continue;
        for (const ProgramFolders::Entry& entry :
             ProgramFolders::List(folder, "[CQVGraphicFileChoice.GetFilePath]")) {
            if (!entry.IsFolder && ProgramFolders::MatchesPattern(entry.Name, pattern) &&
                IsGraphicExtension(strings.FileExtension(entry.Name)))
                return folder + entry.Name;
        }
    }
    return {};
}

std::string CQVGraphicFileChoice::GetFileName(std::string_view graphicName) const {
    return CStrings().FileName(GetFilePath(graphicName));
}

bool CQVGraphicFileChoice::GetImageSize(const std::string& path, int32_t& width,
                                        int32_t& height) const {
    std::optional<ImageFacts> facts = ImageInfoReader().ReadHeader(path);
    if (!facts)
        return false;
    width = facts->width;
    height = facts->height;
    return true;
}
