/*
 * Resolves a graphic name to an image file by searching four ranked folders, and lists the names
 * on offer from the same folders. Setting a folder stores its resolved form, or an empty string
 * that makes both searches pass over it. A lookup checks the name first, then goes from the
 * highest slot to the lowest and stops at the first match, whereas the list merges all slots.
 * Nothing is cached beyond the folder paths, so each call reads the folders again.
 */
#include "templating/CQVGraphicFileChoice.h"

#include "foundation/CStrings.h"
#include "foundation/FileFunctions.h"
#include "foundation/ProgramFolders.h"
#include "platform/image/ImageInfoReader.h"

#include <array>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A name is looked up inside the folders only: no absolute paths, no drives, no "..".
bool StaysInside(std::string_view name) {
    // The colon test refuses drive forms such as "C:x" wherever the colon stands; the other call
    // must accept the name as well.
    return !name.empty() && name.find(':') == name.npos && FileFunctions::IsRelativeBelow(name);
}

// The sub-folder of folder (components matched without regard to case), with a trailing
// "/"; "" when it does not exist.
std::string SubFolder(std::string folder, const std::string& subFolder) {
    std::size_t start = 0;
    while (start < subFolder.size()) {
        std::size_t end = subFolder.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = subFolder.size();
        // Empty components are skipped, so "a//b/" looks up "a" and then "b". Each step continues
        // from the entry found on disk, in its real spelling. An entry that is a file, or that
        // can't be examined, ends the search with "" and raises no error.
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

// Offered whether or not a file of that name exists.
constexpr std::array<const char*, 17> BuiltInNames = {
    "background", "border",   "charts",  "documents",   "email",       "home",
    "leftborder", "line",     "links",   "masterindex", "next",        "photos",
    "places",     "previous", "records", "sources",     "surnameindex"};

} // namespace

CQVGraphicFileChoice::CQVGraphicFileChoice(const std::string& inputFolder,
                                           const std::string& themeFolder,
                                           const std::string& userThemesFolder,
                                           const std::string& programThemesFolder) {
    SetInputFolder(inputFolder);
    SetThemeFolder(themeFolder);
    SetUserThemesFolder(userThemesFolder);
    SetProgramThemesFolder(programThemesFolder);
}

void CQVGraphicFileChoice::SetFolder(Slot slot, const std::string& folder) {
    m_folders[slot] = ProgramFolders::ExistingFolder(folder);
}

std::string CQVGraphicFileChoice::GetFilePath(std::string_view graphicName) const {
    if (!StaysInside(graphicName))
        return {};
    const CStrings strings;
    std::string subFolder = strings.FolderPath(graphicName);
    const std::string pattern = strings.FileName(graphicName) + ".*";
    // Rank counts before extension: a "home.png" in the input folder hides a "home.gif" in the
    // theme's folder. Within one folder the first match in listing order wins.
    for (int slot = InputSlot; slot >= ProgramThemesSlot; --slot) {
        std::string folder = m_folders[slot];
        if (folder.empty())
            continue;
        // The assignment inside the condition replaces the folder with its sub-folder. A slot
        // without that sub-folder is passed over, and the lower slots still get their turn.
        if (!subFolder.empty() && (folder = SubFolder(folder, subFolder)).empty())
            continue;
        for (const ProgramFolders::Entry& entry :
             ProgramFolders::List(folder, "[CQVGraphicFileChoice.GetFilePath]")) {
            if (!entry.IsFolder && ProgramFolders::MatchesPattern(entry.Name, pattern) &&
                FileFunctions::IsWebImageExtension(strings.FileExtension(entry.Name)))
                return folder + entry.Name;
        }
    }
    return {};
}

std::string CQVGraphicFileChoice::GetFileName(std::string_view graphicName) const {
    return CStrings().FileName(GetFilePath(graphicName));
}

std::string CQVGraphicFileChoice::GetChoices() const {
    const CStrings strings;
    // Lower-cased names in ordinal order, each once.
    std::set<std::string> names(BuiltInNames.begin(), BuiltInNames.end());
    for (int slot = InputSlot; slot >= ProgramThemesSlot; --slot) {
        if (m_folders[slot].empty())
            continue;
        for (const ProgramFolders::Entry& entry :
             ProgramFolders::List(m_folders[slot], "[CQVGraphicFileChoice.GetChoices]")) {
            if (entry.IsFolder ||
                !FileFunctions::IsWebImageExtension(strings.FileExtension(entry.Name)))
                continue;
            // Lower-casing comes before both the prefix test and the insert, so "SYS-x.gif" is
            // left out, and "Home.gif" and "home.png" share the built-in "home".
            std::string name = strings.LowerCase(strings.FileBaseName(entry.Name));
            if (!name.starts_with("sys-"))
                names.insert(std::move(name));
        }
    }
    // "none" is put in front here, outside the sorted set, so it stays first: with no graphic
    // files at all the list begins "none||background||border".
    std::string choices = "none";
    for (const std::string& name : names)
        choices += "||" + name;
    return choices;
}

bool CQVGraphicFileChoice::GetImageSize(const std::string& path, int32_t& width,
                                        int32_t& height) const {
    return ImageInfoReader().ReadSize(path, width, height);
}
