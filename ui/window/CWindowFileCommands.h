#pragma once

#include "ui/model/CQVFileCommands.h"
#include "ui/model/CRecentFiles.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQVProgram;
class IMessageSink;
class QAction;
class QMenu;
class frmMain;

// The File menu's file commands, its recent-file entries and the Utilities menu's folder
// commands, bound to the main window: Qt's file dialogs, the desktop's file manager and the
// program's message windows.
class CWindowFileCommands : public IFileDocument, public IFileCommandsUi {
public:
    static constexpr const char* RecentKey = "Software\\Harvelin\\Quorvel 8\\File List";
    static constexpr const char* RecentKeyVersion7 = "Software\\Harvelin\\Quorvel 7\\File List";

    CWindowFileCommands(frmMain& window, CQVProgram& program, IMessageSink& messages);
    ~CWindowFileCommands() override;

    // Wires the File menu's New, Open, Close, Save and Save As, the recent-file entries placed
    // before exitAction, and the folder commands of the Utilities menu.
    void Menus_Create(QMenu& fileMenu, QAction& exitAction, QMenu& utilitiesMenu);

    // Replaces the file dialogs (a test answers them without a display).
    std::function<std::string(const FileDialogRequest&)> Chooser;

    void RecentFiles_Init();
    // Start-up: makes the list and drops the entries whose file is gone.
    void RecentFiles_Prune();
    void RecentFiles_Select(const std::string& path);
    void RecentFile_Open(int index);
    CRecentFiles& RecentFiles() { return *m_recent; }
    // The folder of the file last opened or saved; "" before the list is read.
    std::string LastFolder() const { return m_recent ? m_recent->LastFolder() : std::string(); }

    bool File_New();
    bool File_Open();
    // Opens the file named on the command line, as File > Open opens a chosen one.
    bool File_OpenPath(const std::string& path);
    bool File_SaveAs();
    // The TMG project chooser behind the Database property's "Set" button; "" when cancelled.
    std::string Database_Choose();

    // IFileDocument
    bool Close() override;
    bool New(const std::string& path) override;
    bool IsXML(const std::string& path) override;
    bool Open(const std::string& path) override;
    bool Save() override;
    bool SaveAs(const std::string& path) override;
    // IFileCommandsUi
    std::string ChooseFile(const FileDialogRequest& request) override;
    void ShowError(const std::string& text) override;

private:
    void RecentFiles_Change();
    // The dialogs' start folders as they are now.
    void StartFolders_Update();
    void Folder_Explore(const std::string& folder);
    void Folder_ShowSize();
    void Folder_DeleteAll();
    void Run(const std::function<void()>& command);

    frmMain& m_window;
    CQVProgram& m_program;
    IMessageSink& m_messages;
    CQVFileCommands m_commands;
    std::unique_ptr<CRecentFiles> m_recent;
    QMenu* m_fileMenu = nullptr;
    QAction* m_exitAction = nullptr;
    QAction* m_recentEnd = nullptr;
    std::vector<QAction*> m_recentEntries;
};
