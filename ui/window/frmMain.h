#pragma once

#include "foundation/UserSettings.h"
#include "ui/model/CQVProgram.h"
#include "ui/window/CCommandNotice.h"
#include "ui/window/CWindowBuildHost.h"
#include "ui/window/CWindowFileCommands.h"
#include "ui/window/CWindowMessages.h"
#include "ui/window/CWindowSdfHost.h"
#include "ui/window/MenuCommandAdder.h"

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>

class CColorFields;
class CAddMenu;
class CBuildStatusLine;
class CDiagnosticKeys;
class CEditMenu;
class CFileMenu;
class CHelpMenu;
class CPersonSearch;
class CPublishMenu;
class CSectionPanel;
class CTextEditors;
class CUtilitiesMenu;
class CWindowCommandStates;
class CWindowItemDialogs;
class CWindowUserItems;
class IMessageSink;
class QAction;
class QKeyEvent;
class QMenu;
class QTimer;
class QToolBar;

// The main window: the menus and toolbar whose enabled states come from CommandState, the
// section tree and property panel of CSectionPanel as its central area, the status line, the
// window's placement and font kept in the user's settings, the one-shot timer that runs the command
// line, and the close that asks about unsaved changes. The program-wide objects live in the
// CQVProgram it owns.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    // commandLine: the program's arguments as one line ("/M site.sdf", "site.sdf" or "").
    frmMain(std::filesystem::path programFolder, std::filesystem::path settingsFolder,
            IMessageSink& messages, std::string commandLine, std::ostream& out);
    ~frmMain() override;

    // The window's Load: the program-wide objects, placement, font and command state, then the
    // timer that runs the command line. False when the program must end; the reason has been
    // shown and FatalText keeps it.
    bool Load();
    const std::string& FatalText() const { return m_program->FatalText(); }
    CQVProgram& Program() { return *m_program; }

    // The commands' enabled states from the window as it is now (once loaded); what changes
    // them sends CommandNotice, which the window listens to.
    void Commands_Refresh();
    CCommandNotice& CommandNotice() { return m_commandNotice; }
    // Switches the menus, toolbar and panel off while a build runs, and on again.
    void Commands_EnableAll(bool enabled);
    void Status_Show(const std::string& text, bool logIt);
    QString StatusText() const;
    void MainFont_Apply();
    void Window_Clear();
    // The title in its one form, with the unsaved mark while the file has unsaved changes.
    void Title_Update();
    // The status line, and the build's progress and stop request.
    CBuildStatusLine& StatusLine() { return *m_statusLine; }
    bool Building() const;
    // The menu command by its name ("mnuFileMakeSite"); nullptr when there is none.
    QAction* Command(const std::string& name) const;
    // Runs Make Site as the menu does (commandLineMode leaves out the completion message).
    void MakeSite(bool commandLineMode, bool keepPeople);
    // Where every page, address and file goes (the desktop's browser); tests replace it to see
    // what would open.
    std::function<void(const std::string& target)> Help_Open;
    // The Help menu's pages and windows.
    CHelpMenu& HelpMenu() { return *m_helpMenu; }

    // The section tree and the property panel.
    CSectionPanel& Sections() { return *m_sections; }
    // The file and folder commands with the recent-file list.
    CWindowFileCommands& Files() { return *m_files; }
    // The file commands' window side, which tells their errors in the user's words.
    CWindowSdfHost& SdfHost() { return *m_sdfHost; }
    // The colour fields and their picker.
    CColorFields& ColorFields() { return *m_colors; }

    // The Edit menu, and the memo, HTML and colour editors of the focused box.
    CEditMenu& EditMenu() { return *m_editMenu; }
    CTextEditors& TextEditors() { return *m_editors; }
    // The user items: the item tree the panel shows, the add and edit through the item
    // dialogs, Find Items.
    CWindowUserItems& UserItems() { return *m_userItems; }
    CWindowItemDialogs& WindowItemDialogs() { return *m_itemDialogs; }

    // The Ctrl+Shift diagnostics.
    CDiagnosticKeys& Diagnostics() { return *m_diagnostics; }
    // The folder chooser of the panel's folder rows (title, start folder); "" when cancelled.
    std::function<std::string(const std::string&, const std::string&)> FolderBrowser;
    // Search by Name, over the site's TMG project.
    CPersonSearch& PersonSearch() { return *m_personSearch; }
    // The File menu; the font of the section tree and the property panel that its
    // preferences set.
    CFileMenu& FileMenu() { return *m_fileMenu; }
    SettingsFont& MainFont() { return m_font; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Menus_Create();
    void FileCommands_Create(IMessageSink& messages);
    QAction* AddCommand(QMenu* menu, const char* name, const QString& caption,
                        const QKeySequence& shortcut = {});
    // AddCommand for the menus' command classes.
    MenuCommandAdder Adder();
    void Toolbar_Create();
    // The font of the tree and the panel, from the user's settings.
    QFont MainQFont() const;
    // Opens the site named on the command line and builds it as its switches ask.
    void CommandLine_Run();
    // The window's keys before any control sees them: Escape during a build and the
    // Ctrl+Shift diagnostics. True when the key was used.
    bool KeyDown(const QKeyEvent& key);
    // The data-set question of the program's build connection.
    void DataSets_Install();

    // Declared first: every other member may send it.
    CCommandNotice m_commandNotice;
    // Declared before the rest: every other member reports through it.
    std::unique_ptr<CWindowMessages> m_windowMessages;
    std::unique_ptr<CWindowBuildHost> m_buildHost;
    std::unique_ptr<CWindowSdfHost> m_sdfHost;
    std::unique_ptr<CQVProgram> m_program;
    std::unique_ptr<CHelpMenu> m_helpMenu;
    std::unique_ptr<CFileMenu> m_fileMenu;
    std::unique_ptr<CDiagnosticKeys> m_diagnostics;
    std::unique_ptr<CColorFields> m_colors;
    std::unique_ptr<CTextEditors> m_editors;
    std::unique_ptr<CEditMenu> m_editMenu;
    IMessageSink& m_messages;
    std::unique_ptr<CWindowFileCommands> m_files;
    std::unique_ptr<CWindowItemDialogs> m_itemDialogs;
    std::unique_ptr<CWindowUserItems> m_userItems;
    std::unique_ptr<CAddMenu> m_addMenu;
    // Its search window saves its placement into the program's settings, so it is declared
    // after m_program.
    std::unique_ptr<CPersonSearch> m_personSearch;
    std::unique_ptr<CUtilitiesMenu> m_utilitiesMenu;
    std::unique_ptr<CPublishMenu> m_publishMenu;
    std::unique_ptr<CWindowCommandStates> m_commandStates;

    std::string m_commandLine;
    bool m_loaded = false;
    SettingsFont m_font;

    std::map<std::string, QAction*> m_commands;
    QMenu* m_mnuFile = nullptr;
    QMenu* m_mnuEdit = nullptr;
    QMenu* m_mnuAdd = nullptr;
    QMenu* m_mnuUtilities = nullptr;
    QMenu* m_mnuPmw = nullptr;
    QMenu* m_mnuHelp = nullptr;
    QToolBar* m_tbMain = nullptr;
    // The status line; a child of the window, made after the central area.
    CBuildStatusLine* m_statusLine = nullptr;
    QTimer* m_timer = nullptr;
    // The central area; its property widgets and models go before the program objects.
    CSectionPanel* m_sections = nullptr;
};
