/*
 * Runs the file and folder commands of the main window and keeps the recent files in its File
 * menu. A click on New, Open or Save As goes through Run to the File_ method and on to m_commands,
 * which is given this object when it is made. New, Open, Save, SaveAs and Close do the work on the
 * program's document, each under a CWindowSdfHost::Action. Menus_Create needs the named entries to
 * exist already. RecentFiles_Init must have run before File_Open, File_SaveAs or RecentFile_Open,
 * which use m_recent without a test.
 */
#include "ui/window/CWindowFileCommands.h"

#include "foundation/Preferences.h"
#include "platform/base/QVError.h"
#include "platform/files/XdgFolders.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"
#include "tmg/TMG_Utilities.h"
#include "ui/controls/GCommonDialog.h"
#include "ui/model/CQVFolderCommands.h"
#include "ui/model/CQVProgram.h"
#include "ui/window/CCommandNotice.h"
#include "ui/window/CWindowSdfHost.h"
#include "ui/window/frmMain.h"

#include <QAction>
#include <QDesktopServices>
#include <QLocale>
#include <QMenu>
#include <QUrl>

#include <filesystem>

CWindowFileCommands::CWindowFileCommands(frmMain& window, CQVProgram& program,
                                         IMessageSink& messages)
    : m_window(window), m_program(program), m_messages(messages), m_commands(*this, *this) {}

CWindowFileCommands::~CWindowFileCommands() = default;

void CWindowFileCommands::Menus_Create(QMenu& fileMenu, QAction& exitAction, QMenu& utilitiesMenu) {
    m_fileMenu = &fileMenu;
    m_exitAction = &exitAction;
    // This local name hides any other connect in the function, which is why the direct connections
    // below spell out QObject::connect. The window is the context object, so the connections end
    // with the window and not with this object.
    auto connect = [this](const char* name, std::function<void()> command) {
        QObject::connect(m_window.Command(name), &QAction::triggered, &m_window,
                         [this, command] { Run(command); });
    };
    connect("mnuFileNew", [this] { File_New(); });
    connect("mnuFileOpen", [this] { File_Open(); });
    connect("mnuFileSaveAs", [this] { File_SaveAs(); });
    // Close and Save do not pass through Run, so they send the notice themselves, whether or not
    // the command succeeded.
    QObject::connect(m_window.Command("mnuFileClose"), &QAction::triggered, &m_window, [this] {
        Close();
        m_window.CommandNotice().Send();
    });
    QObject::connect(m_window.Command("mnuFileSave"), &QAction::triggered, &m_window, [this] {
        Save();
        m_window.CommandNotice().Send();
    });
    // A fixed mark in front of Exit: RecentFiles_Change inserts its entries before it and shows it
    // only while there are some.
    m_recentEnd = new QAction(&fileMenu);
    m_recentEnd->setSeparator(true);
    m_recentEnd->setObjectName("mnuRecentFileEnd");
    m_recentEnd->setVisible(false);
    fileMenu.insertAction(&exitAction, m_recentEnd);

    // The output and input folder entries become sub-menus; their enabled states stay the
    // command state's.
    auto submenu = [&](const char* name) {
        auto* menu = new QMenu(&utilitiesMenu);
        m_window.Command(name)->setMenu(menu);
        return menu;
    };
    QMenu* output = submenu("mnuOutputFolder");
    // The folder is read at the click, so a changed output folder needs no new menu. Explore
    // changes nothing in the document and goes without Run and its notice.
    QObject::connect(output->addAction("&Explore"), &QAction::triggered, &m_window,
                     [this] { Folder_Explore(m_program.State().OutputFolder); });
    QObject::connect(output->addAction("&Show Size"), &QAction::triggered, &m_window,
                     [this] { Run([this] { Folder_ShowSize(); }); });
    QObject::connect(output->addAction("&Delete All Files..."), &QAction::triggered, &m_window,
                     [this] { Run([this] { Folder_DeleteAll(); }); });
    QMenu* input = submenu("mnuInputFolder");
    QObject::connect(input->addAction("&Explore"), &QAction::triggered, &m_window,
                     [this] { Folder_Explore(m_program.State().InputFolder); });
    QObject::connect(m_window.Command("mnuUserDataFolderExplore"), &QAction::triggered, &m_window,
                     [this] { Folder_Explore(m_program.UserDataFolder()); });
}

// Keeps exceptions from leaving a Qt handler, which Qt does not support. A QVError is reported as
// it is, and any other standard exception is wrapped in one with number -1. The notice follows in
// both cases, since a command that failed halfway may still have changed something.
void CWindowFileCommands::Run(const std::function<void()>& command) {
    try {
        command();
    } catch (const QVError& error) {
        Preferences::ReportError(m_messages, error, "");
    } catch (const std::exception& error) {
        Preferences::ReportError(m_messages, QVError(-1, error.what(), "frmMain"), "");
    }
    m_window.CommandNotice().Send();
}

void CWindowFileCommands::RecentFiles_Init() {
    // The list being replaced saves itself first.
    m_recent.reset();
    // The Change handler works on m_recent, so the list is moved into the member before the calls
    // below, and a change they raise finds the new list.
    auto recent = std::make_unique<CRecentFiles>(m_program.Store());
    recent->Change = [this] { RecentFiles_Change(); };
    m_recent = std::move(recent);
    // With at most nine entries, the numbers that RecentFiles_Change uses as access keys stay
    // single digits, 1 to 9.
    m_recent->SetMaxEntries(9);
    m_recent->SetMaxLength(36);
    m_recent->SetRegKey(RecentKey);
    // The other key is read only if the list is still empty here, so entries found under RecentKey
    // take precedence.
    if (m_recent->Count() == 0)
        m_recent->LoadFromKey(RecentKeyVersion7);
}

void CWindowFileCommands::RecentFiles_Prune() {
    if (!m_recent)
        RecentFiles_Init();
    // Runs from the end, so that a removal cannot shift entries still to be tested. Going upward,
    // removing entry 3 would move entry 4 into its place and the loop would step past it.
    for (int index = m_recent->Count(); index >= 1; --index) {
        std::error_code error;
        // With the error_code form, a path that cannot be examined counts as missing instead of
        // throwing. A file on a drive that is not mounted therefore leaves the list too.
        if (!std::filesystem::is_regular_file(m_recent->Item(index).Fullpath(), error))
            m_recent->RemoveEntry(index);
    }
}

void CWindowFileCommands::RecentFiles_Select(const std::string& path) {
    if (m_recent)
        m_recent->SelectFile(path);
}

void CWindowFileCommands::RecentFiles_Change() {
    // Without a menu nothing is drawn, and Menus_Create does not catch up on it. It should
    // therefore run before RecentFiles_Init, or the entries wait for the next change.
    if (!m_fileMenu || !m_recent)
        return;
    const int count = m_recent->Count();
    // Entries are reused, so only the surplus at the end goes: with five entries and a count of 3,
    // entries 5 and 4 are removed.
    while (static_cast<int>(m_recentEntries.size()) > count) {
        // The entry may be the one whose click is running: it goes once the click is over.
        QAction* entry = m_recentEntries.back();
        m_fileMenu->removeAction(entry);
        entry->setParent(nullptr);
        entry->deleteLater();
        m_recentEntries.pop_back();
    }
    for (int index = 1; index <= count; ++index) {
        if (index > static_cast<int>(m_recentEntries.size())) {
            auto* entry = new QAction(m_fileMenu);
            entry->setObjectName(QString("mnuFileList(%1)").arg(index));
            // The captured index stays right because an action keeps its place for as long as it
            // exists and only its text changes. The file behind the index is looked up at the
            // click.
            QObject::connect(entry, &QAction::triggered, &m_window,
                             [this, index] { Run([this, index] { RecentFile_Open(index); }); });
            // Each new entry goes directly before the separator, which keeps the numbers in rising
            // order.
            m_fileMenu->insertAction(m_recentEnd, entry);
            m_recentEntries.push_back(entry);
        }
        // Index 2 gives "&2 " and the short path, with 2 as the access key. The path is appended
        // after arg has run, so a percent sign in it is not taken for a placeholder.
        m_recentEntries[static_cast<size_t>(index - 1)]->setText(
            QString("&%1 ").arg(index) + QString::fromStdString(m_recent->Item(index).ShortPath()));
    }
    m_recentEnd->setVisible(count > 0);
}

void CWindowFileCommands::StartFolders_Update() {
    // Copied again before each of the commands New, Open and Save As, so that a user data folder
    // changed in the meantime is used.
    m_commands.UserDataFolder = m_program.UserDataFolder();
    std::string documents = XdgFolders::Documents().string();
    // "/a/docs" becomes "/a/docs/", while an empty result stays empty and does not turn into "/",
    // the root folder.
    if (!documents.empty() && documents.back() != '/')
        documents += '/';
    m_commands.DocumentsFolder = documents;
}

bool CWindowFileCommands::File_New() {
    StartFolders_Update();
    return m_commands.File_New();
}

bool CWindowFileCommands::File_Open() {
    StartFolders_Update();
    return m_commands.File_Open(*m_recent);
}

bool CWindowFileCommands::File_OpenPath(const std::string& path) {
    if (!m_recent)
        RecentFiles_Init();
    // A relative path is resolved against the working directory and tidied, so "x/../y" and "y"
    // reach the recent list as the same file.
    return m_commands.File_OpenPath(std::filesystem::absolute(path).lexically_normal().string(),
                                    *m_recent);
}

bool CWindowFileCommands::File_SaveAs() {
    StartFolders_Update();
    return m_commands.File_SaveAs(*m_recent);
}

std::string CWindowFileCommands::Database_Choose() {
    try {
        // The callback answers requests for machine-wide values with an empty string and reads
        // only the current user's from the settings store.
        const std::string tmgFolder = TMG_Utilities::GetTMGProjectFolder(
            [this](const std::string& key, const std::string& valueName, bool machine) {
                return machine ? std::string()
                               : m_program.Settings().ReadRegistryString(RegistryHive::CurrentUser,
                                                                         key, valueName);
            });
        return m_commands.Database_Choose(m_program.State().ProjectPath, tmgFolder);
    } catch (const QVError& error) {
        Preferences::ReportError(m_messages, error, "");
        // After a reported error the caller gets an empty string and no exception.
        return "";
    }
}

void CWindowFileCommands::RecentFile_Open(int index) {
    m_commands.RecentFile_Open(*m_recent, index, [this] { RecentFiles_Init(); });
}

bool CWindowFileCommands::Close() {
    // Closing saves first when the user asks for it.
    CWindowSdfHost::Action action(m_window.SdfHost(), UserErrorText::Action::Close,
                                  m_program.Document().FileSpec());
    // The Action object above is not used again by name, but it has to live until this call
    // returns, so that the whole close runs under it. The same pattern holds in New, Open, Save
    // and SaveAs.
    return m_program.SDF_File_Close();
}

bool CWindowFileCommands::New(const std::string& path) {
    // Made absolute first, so that the Action and the command get the same full path. Open, by
    // contrast, uses its path as given.
    const std::string file = std::filesystem::absolute(path).string();
    CWindowSdfHost::Action action(m_window.SdfHost(), UserErrorText::Action::New, file);
    return m_program.Commands().SDF_File_New(file);
}

bool CWindowFileCommands::IsXML(const std::string& path) {
    return CQVSdfCommands::SDF_File_IsXML(path);
}

bool CWindowFileCommands::Open(const std::string& path) {
    CWindowSdfHost::Action action(m_window.SdfHost(), UserErrorText::Action::Open, path);
    return m_program.SDF_File_Open(path);
}

bool CWindowFileCommands::Save() {
    const std::string file = m_program.Document().FileSpec();
    CWindowSdfHost::Action action(m_window.SdfHost(), UserErrorText::Action::Save, file);
    // The error is reported while the Action is still alive, and the caller learns of the failure
    // only through false.
    try {
        return m_program.Commands().SDF_File_Save(file, true);
    } catch (const QVError& error) {
        m_window.SdfHost().ReportError(error);
        return false;
    }
}

bool CWindowFileCommands::SaveAs(const std::string& path) {
    const std::string file = std::filesystem::absolute(path).string();
    // Runs under the same Save value as a plain save, but with the new file's path and not the
    // document's present one.
    CWindowSdfHost::Action action(m_window.SdfHost(), UserErrorText::Action::Save, file);
    try {
        return m_program.Commands().SDF_File_SaveAs(file);
    } catch (const QVError& error) {
        m_window.SdfHost().ReportError(error);
        return false;
    }
}

std::string CWindowFileCommands::ChooseFile(const FileDialogRequest& request) {
    // A Chooser that is set answers in place of the dialog, so no window opens and the request's
    // fields are left for it to interpret.
    if (Chooser)
        return Chooser(request);
    cCommonDialog dialog = GCommonDialog::For(&m_window);
    dialog.DialogTitle = request.Title;
    dialog.InitDir = request.StartFolder;
    dialog.Filter = request.Filter;
    dialog.DefaultExt = request.DefaultExtension;
    // Only the save dialog can ask before overwriting, and only the open dialog can insist on an
    // existing file. Each flag is set just when the request asks for it.
    if (request.Mode == FileDialogRequest::Kind::Save) {
        dialog.Flags = request.AskBeforeOverwrite ? cCommonDialog::OfnOverwritePrompt : 0;
        dialog.ShowSave();
    } else {
        dialog.Flags = cCommonDialog::OfnHideReadOnly |
                       (request.MustExist ? cCommonDialog::OfnFileMustExist : 0);
        dialog.ShowOpen();
    }
    return dialog.FileName;
}

void CWindowFileCommands::ShowError(const std::string& text) {
    Preferences::ShowErrorText(m_messages, text, true);
}

void CWindowFileCommands::Folder_Explore(const std::string& folder) {
    // The desktop's failure to show a folder is not reported.
    if (!folder.empty())
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(QString::fromStdString(CQVFolderCommands::ExplorePath(folder))));
}

void CWindowFileCommands::Folder_ShowSize() {
    const std::string folder = m_program.State().OutputFolder;
    const QLocale locale;
    // The size text takes one character for each separator, so an empty or longer one is replaced
    // by ',' or '.'.
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    Preferences::ShowMessage(m_messages, CQVFolderCommands::FolderSizeText(
                                             folder, CQVFolderCommands::GetFolderSize(folder),
                                             group.size() == 1 ? group.at(0).toLatin1() : ',',
                                             point.size() == 1 ? point.at(0).toLatin1() : '.'));
}

void CWindowFileCommands::Folder_DeleteAll() {
    CQVFolderCommands::EmptyHooks hooks;
    // AskMessage returns the index of the chosen button. Only 0, the OK button, confirms, and any
    // other result counts as a refusal.
    hooks.Confirm = [this](const std::string& text) {
        return Preferences::AskMessage(m_messages, text, {"OK", "Cancel"}, 0) == 0;
    };
    hooks.Status = [this](const std::string& text) { m_window.Status_Show(text, false); };
    CQVFolderCommands::EmptyFolder(m_program.State().OutputFolder, hooks);
}
