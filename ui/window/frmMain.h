#pragma once

#include "foundation/UserSettings.h"
#include "ui/model/CQVProgram.h"
#include "ui/window/CWindowBuildHost.h"
#include "ui/window/CWindowSdfHost.h"

#include <QMainWindow>

#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>

class CQVSections;
class IMessageSink;
class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QScrollArea;
class QTimer;
class QToolBar;
class QTreeWidget;

// The main window: the menus and toolbar whose enabled states come from CommandState, the
// section tree at the left and the property panel at the right, the status line, the window's
// placement and font kept in the user's settings, the one-shot timer that runs the command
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

    void Commands_Refresh();
    void Commands_EnableAll(bool enabled);
    void Status_Show(const std::string& text, bool logIt);
    QString StatusText() const;
    void MainFont_Apply();
    void Window_Clear();
    void SectionTree_Fill(const CQVSections& sections);
    // The Escape key's stop request, taken by the running build.
    bool TakeStopRequest();
    bool Building() const;
    // The menu command by its name ("mnuFileMakeSite"); nullptr when there is none.
    QAction* Command(const std::string& name) const;
    // Runs Make Site as the menu does (commandLineMode leaves out the completion message).
    void MakeSite(bool commandLineMode, bool keepPeople);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Menus_Create();
    QAction* AddCommand(QMenu* menu, const char* name, const QString& caption,
                        const QKeySequence& shortcut = {});
    void Toolbar_Create();
    void Panels_Create();
    void Placement_Restore();
    void Placement_Store();
    void Timer_Tick();
    void CommandLine_Run();
    void Commands_Apply(const CommandStates& commands);
    // The window's keys before any control sees them: Escape during a build and the
    // Ctrl+Shift diagnostics. True when the key was used.
    bool KeyDown(const QKeyEvent& key);
    WindowState State() const;

    std::unique_ptr<CWindowBuildHost> m_buildHost;
    std::unique_ptr<CWindowSdfHost> m_sdfHost;
    std::unique_ptr<CQVProgram> m_program;

    std::string m_commandLine;
    bool m_commandLinePending = false;
    bool m_stopBuild = false;
    bool m_showIDs = false;
    bool m_statusTimed = false;
    bool m_loaded = false;
    std::string m_currentSection;
    SettingsFont m_font;

    std::map<std::string, QAction*> m_commands;
    QMenu* m_mnuFile = nullptr;
    QMenu* m_mnuEdit = nullptr;
    QMenu* m_mnuAdd = nullptr;
    QMenu* m_mnuUtilities = nullptr;
    QMenu* m_mnuPmw = nullptr;
    QMenu* m_mnuHelp = nullptr;
    QToolBar* m_tbMain = nullptr;
    QTreeWidget* m_tv = nullptr;
    QScrollArea* m_picOuter = nullptr;
    QWidget* m_picProps = nullptr;
    QLabel* m_lblMessage = nullptr;
    QLabel* m_status = nullptr;
    QTimer* m_timer = nullptr;
};
