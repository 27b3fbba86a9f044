/*
 * Finds the chosen theme's folder and copies the files a built site needs into the output folder.
 * SetName must have found a folder before CopyFiles is called, since the copy takes that folder's
 * files after those lying directly in the themes root folders.
 */
#include "templating/CQVTheme.h"

#include "foundation/CGroupFile.h"

#include "foundation/ProgramFolders.h"
#include "foundation/Utility.h"
#include "platform/base/QVError.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The attribute bits a file would carry on the system the site files come from: read-only 1,
// hidden 2; written as two hexadecimal digits.
std::string AttributeText(const ProgramFolders::Entry& entry) {
    int bits = 0;
    std::error_code ec;
    auto perms = fs::status(entry.Path, ec).permissions();
    // A file whose status cannot be read counts as writable. Read-only and hidden together give 3,
    // written "(03)".
    if (!ec && (perms & fs::perms::owner_write) == fs::perms::none) {
        bits |= 1;
    }
    if (entry.IsHidden) {
        bits |= 2;
    }
    char text[8];
    std::snprintf(text, sizeof text, "(%02X)", bits);
    return text;
}

bool IsScript(const std::string& name) {
    auto dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    std::string ext = name.substr(dot + 1);
    // Lower-casing makes "Theme.QVS" count as a script too; the unsigned char keeps tolower
    // defined for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == "qvt" || ext == "qvs" || ext == "qvi";
}

} // namespace

void CQVTheme::SetName(const std::string& name) {
    m_name = name;
    SetThemeFolder();
}

void CQVTheme::SetThemeFolder() {
    // The name and the empty folder are already stored when this raises, so CopyFiles then refuses
    // with error 76.
    m_themeFolder = m_roots.Find(m_name);
    if (m_themeFolder.empty()) {
        throw QVError(-1, "Theme folder \"" + m_name + "\" not found.",
                      Utility::ErrorSourceText("CQVTheme", "SetThemeFolder", ""));
    }
}

void CQVTheme::CopyFiles(const std::string& outputFolder,
                         const std::function<void(const std::string&)>& logLine) const {
    const std::string source = "CQVTheme.CopyFiles";
    std::string target = ProgramFolders::WithSlash(outputFolder);
    std::vector<std::string> sources;
    for (int side = 0; side < 2; ++side) {
        // A root folder that does not exist is left out.
        if (!ProgramFolders::ExistingFolder(m_roots.Root(side)).empty()) {
            sources.push_back(m_roots.Root(side));
        }
    }
    if (m_themeFolder.empty()) {
        throw QVError(76, "No theme selected", source);
    }
    // Added last, so the theme's files are copied after same-named ones from the roots.
    sources.push_back(m_themeFolder);
    CGroupFile writer(target);
    for (const auto& folder : sources) {
        for (const auto& entry : ProgramFolders::List(folder, source)) {
            if (entry.IsFolder) {
                continue;
            }
            // Skipped files still get a log line; subfolders get none.
            bool skip = entry.IsHidden || entry.IsLink || IsScript(entry.Name);
            if (!skip) {
                try {
                    writer.FileCopy(entry.Path, entry.Name);
                } catch (const QVError& error) {
                    // The first failed copy ends the whole run as error 75.
                    throw QVError(75, error.Description(), source);
                }
            }
            if (logLine) {
                logLine(std::string(skip ? "Skipped" : "Copied") + " " + entry.Path.string() + " " +
                        AttributeText(entry));
            }
        }
    }
}
