// The main window's diagnostics keys, the Database property's button, the theme and user data
// folder commands, and the message that ends a build started from the menu.
#include "ui/window/frmMain.h"

#include "ui/window/CHelpMenu.h"
#include "ui/window/CPersonSearch.h"

#include "foundation/Preferences.h"
#include "foundation/ProgramSettings.h"
#include "pages/BuildSettings.h"
#include "sitebuild/CQVBuild.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "ui/controls/modBrowseForFolder.h"
#include "ui/model/CHelpPages.h"
#include "ui/model/CQVDatabaseButton.h"
#include "ui/model/CQVMakeSiteDone.h"
#include "ui/model/CQVPropertyPanel.h"
#include "ui/model/CQVUtilityCommands.h"
#include "ui/model/CQVWindowDiagnostics.h"
#include "ui/model/UserDataFolderChoice.h"
#include "ui/window/frmSetFolder.h"
#include "ui/window/frmTMGDataSetID.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>

#include <filesystem>

namespace {

// An empty QString comes back both from Cancel and from OK on an empty box, so the ok flag tells
// them apart: nullopt means cancelled, "" means the user confirmed an empty text.
std::optional<std::string> AskText(QWidget* owner, const std::string& title,
                                   const std::string& prompt, const std::string& text) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(owner, QString::fromStdString(title), QString::fromStdString(prompt),
                              QLineEdit::Normal, QString::fromStdString(text), &ok);
    if (!ok)
        return std::nullopt;
    return answer.toStdString();
}

std::filesystem::path UserTempFolder() {
    // The error_code overload reports a missing temporary folder instead of throwing, and /tmp
    // then takes its place.
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path("/tmp") : folder;
}

} // namespace

// Fills the window's replaceable hooks. PersonPageLimit_Ask and Properties_Search ask through
// InputBox, and HtmlEditorFolder_Delete works in TempFolder, so this has to run before any of
// them.
void frmMain::Folders_Create() {
    InputBox = [this](const std::string& title, const std::string& prompt,
                      const std::string& text) { return AskText(this, title, prompt, text); };
    FolderBrowser = [](const std::string& title, const std::string& start) {
        return modBrowseForFolder::BrowseForFolder(nullptr, title, start);
    };
    TempFolder = UserTempFolder();
}

// The chooser stays in the build object and holds this window's pointer, so it may be called only
// while the window exists.
void frmMain::DataSets_Install() {
    // A project with several data sets asks which one, when opened for the panel or a build.
    m_program->Build().DataSetChooser = [this](const frmTMGDataSetID::DataSets& sets) {
        return frmTMGDataSetID::Choose(this, sets);
    };
}

void frmMain::HtmlEditorFolder_Delete() {
    Status_Show(CQVWindowDiagnostics::HtmlEditorFolder_Delete(TempFolder), false);
}

// One assignment sets the limit in the program and in its build, which keeps the two equal.
// Cancel, or an answer that PersonPageLimit_Parse turns down, changes neither; the status line
// shows the limit in force in every case.
void frmMain::PersonPageLimit_Ask() {
    if (const std::optional<std::string> answer = InputBox("Testing", "Pages?", "0"))
        if (const std::optional<int32_t> limit =
                CQVWindowDiagnostics::PersonPageLimit_Parse(*answer))
            m_program->PersonPageLimit = m_program->Build().PersonPageLimit = *limit;
    Status_Show(CQVWindowDiagnostics::PersonPageLimit_Text(m_program->PersonPageLimit), false);
}

// The question comes before the check for a loaded document, so without one the user is still
// asked and the answer is dropped. Cancel and an empty term both end the search without a message.
void frmMain::Properties_Search(bool byName) {
    const std::optional<std::string> term =
        InputBox("Search Properties", byName ? "Name search term?" : "Value search term?", "");
    if (!term || term->empty() || !m_program->Document().IsLoaded())
        return;
    Preferences::ShowMessage(
        m_messages, CQVUtilityCommands::Properties_Search(m_program->Document(), *term, byName));
}

// Returns the text for the property's box, or nullopt when the key is not the button's, when no
// database was chosen or when Apply failed. Only the last of these gets past the early returns and
// can mark the document as changed.
std::optional<std::string> frmMain::Database_Set(const std::string& key) {
    CQVDatabaseButton button(*m_program);
    if (!button.ActsFor(key))
        return std::nullopt;
    const std::string chosen = m_files->Database_Choose();
    if (chosen.empty())
        return std::nullopt;
    std::optional<std::string> shown;
    // Renewed before Apply, so this happens even when the chosen project then fails to open.
    m_personSearch->Renew();
    if (button.Apply(chosen)) {
        // Read back from the document only after a successful Apply; after a failure the panel
        // keeps the data set name it had.
        m_panel->DataSetName = m_program->Document().GetValue("Database.Dataset");
        shown = button.BoxText();
    }
    // A project that did not open still counts as an edit of the file.
    if (!m_panel->ShowingSection()) {
        m_program->Document().SetChanged(true);
        Commands_Refresh();
    }
    return shown;
}
