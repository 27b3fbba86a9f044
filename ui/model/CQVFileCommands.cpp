/*
 * Runs the File menu's commands by asking the window for a file name and handing it to the
 * document; a step that returns false stops the rest. An empty name counts as a cancelled dialog.
 * The recent-file list follows the outcome: a file that opens is selected in it, and a recent
 * entry that does not open is removed. The project chooser and the splitting of the default-values
 * list stand apart and touch neither the document nor the recent files.
 */
#include "ui/model/CQVFileCommands.h"

#include "platform/base/QVError.h"
#include "sitedef/SdfText.h"
#include "ui/model/CRecentFiles.h"
#include "ui/model/UserErrorText.h"

#include <filesystem>
#include <system_error>

namespace {

bool FolderExists(const std::string& folder) {
    // With an error code, a path that cannot be examined counts as no folder and does not throw.
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(folder, error);
}

} // namespace

// A set UserDataFolder beats the folder each command suggests, even the one of the last recent
// file.
std::string CQVFileCommands::StartFolder(const std::string& otherwise) const {
    return UserDataFolder.empty() ? otherwise : UserDataFolder;
}

bool CQVFileCommands::File_New() {
    if (!m_document.Close())
        return false;
    FileDialogRequest request;
    request.Mode = FileDialogRequest::Kind::Save;
    request.Title = "New Site Definition File";
    request.StartFolder = StartFolder(FolderExists(DocumentsFolder) ? DocumentsFolder : "");
    request.Filter = SdfFilter;
    request.DefaultExtension = "sdf";
    request.AskBeforeOverwrite = true;
    // After trimming, a name made of blanks counts as Cancel too.
    const std::string name = SdfText::Trim(m_ui.ChooseFile(request));
    return !name.empty() && m_document.New(name);
}

bool CQVFileCommands::File_Open(CRecentFiles& recent) {
    // The file is chosen before the open one is closed: Cancel leaves it open.
    FileDialogRequest request;
    request.Title = "Open Site Definition File";
    request.StartFolder = StartFolder(recent.LastFolder());
    request.Filter = "Site Definition Files (*.SDF)|*.SDF";
    request.MustExist = true;
    const std::string name = m_ui.ChooseFile(request);
    return !name.empty() && m_document.Close() && File_OpenPath(name, recent);
}

bool CQVFileCommands::File_OpenPath(const std::string& name, CRecentFiles& recent) {
    // A file that is not there is the document's to report ("not found").
    std::error_code error;
    if (std::filesystem::exists(name, error) && !m_document.IsXML(name)) {
        m_ui.ShowError(NotSiteFileText(name));
        return false;
    }
    if (!m_document.Open(name))
        return false;
    recent.SelectFile(name);
    return true;
}

std::string CQVFileCommands::NotSiteFileText(const std::string& path) {
    // The QVError is only built to carry the wording into the message text; it is not thrown.
    return UserErrorText::Text(
        UserErrorText::Action::Open, path,
        QVError(-1,
                "It is not a site file: it is empty or holds no XML. If the file was created by "
                "Quorvel 1, you have to make a new SDF file and set the properties as desired.",
                ""));
}

bool CQVFileCommands::File_SaveAs(const CRecentFiles& recent) {
    FileDialogRequest request;
    request.Mode = FileDialogRequest::Kind::Save;
    request.Title = "Save Site Definition File As";
    request.StartFolder = StartFolder(recent.LastFolder());
    request.Filter = SdfFilter;
    request.DefaultExtension = "sdf";
    request.AskBeforeOverwrite = true;
    const std::string name = SdfText::Trim(m_ui.ChooseFile(request));
    return !name.empty() && m_document.SaveAs(name);
}

bool CQVFileCommands::RecentFile_Open(CRecentFiles& recent, int index,
                                      const std::function<void()>& reload) {
    if (!m_document.Close())
        return false;
    // The index is not checked here, so it must name an entry of the list.
    if (m_document.Open(recent.Item(index).Fullpath())) {
        recent.SelectFile(index);
        return true;
    }
    recent.RemoveEntry(index);
    // Comes last because it makes a fresh list, which may replace the one that recent refers to.
    if (reload)
        reload();
    return false;
}

std::string CQVFileCommands::Database_Choose(const std::string& projectPath,
                                             const std::string& tmgProjectFolder) {
    // "/data/tree/a.pjc" starts in "/data/tree"; a bare "a.pjc" has no parent folder and falls
    // back to tmgProjectFolder.
    std::string start = std::filesystem::path(projectPath).parent_path().string();
    if (projectPath.empty() || start.empty())
        start = tmgProjectFolder;
    // Drops trailing separators but keeps a lone "/", which would otherwise become an empty path.
    while (start.size() > 1 && start.back() == '/')
        start.pop_back();
    FileDialogRequest request;
    request.Title = "Choose TMG Database:";
    request.StartFolder = start;
    request.Filter = "TMG Database|*.tmg;*.pjc";
    request.MustExist = true;
    return m_ui.ChooseFile(request);
}

// Splits at each "||": in "A||B" the first bars are at 1, giving "A", and the search goes on at 3,
// where no more bars are found and the rest, "B", ends the list. Bars at the very end add an empty
// last entry. An empty text gives no entries and leaves Selected at -1; entries past MaxEntries
// are dropped.
DefaultChoices DefaultChoices::FromList(const std::string& choices) {
    DefaultChoices result;
    size_t start = 0;
    while (!choices.empty() && result.Entries.size() < MaxEntries) {
        const size_t bars = choices.find("||", start);
        result.Entries.push_back(choices.substr(start, bars - start));
        if (bars == std::string::npos)
            break;
        start = bars + 2;
    }
    if (!result.Entries.empty())
        result.Selected = 0;
    // Replaces the first entry as the selection when the preferred one is among those kept; of
    // duplicates, the last is selected.
    for (size_t i = 0; i < result.Entries.size(); ++i)
        if (result.Entries[i] == Preferred)
            result.Selected = static_cast<int>(i);
    return result;
}
