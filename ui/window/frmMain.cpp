/*
 * Ties the main window together: it owns the program object and a set of helpers for the menus,
 * the panel and the files, and mostly passes work between them. The constructor builds the
 * widgets; Load must follow, and it sets m_loaded, which refreshing, logging and the checks on
 * closing wait for. Commands are kept by name in m_commands, so menus, toolbar and connections
 * share the same actions. Changes are announced through m_commandNotice, which leads to
 * Commands_Refresh. Builds run inside the event pump, so keys and a close request can arrive
 * during one.
 */
#include "ui/window/frmMain.h"

#include "ui/controls/CTextBoxKeys.h"
#include "ui/window/CAddMenu.h"
#include "ui/window/CBuildStatusLine.h"
#include "ui/window/CColorFields.h"
#include "ui/window/CDiagnosticKeys.h"
#include "ui/window/CEditMenu.h"
#include "ui/window/CFileMenu.h"
#include "ui/window/CHelpMenu.h"
#include "ui/window/CPersonSearch.h"
#include "ui/window/CPublishMenu.h"
#include "ui/window/CSectionPanel.h"
#include "ui/window/CTextEditors.h"
#include "ui/window/CUtilitiesMenu.h"
#include "ui/window/CWindowCommandStates.h"
#include "ui/window/CWindowItemDialogs.h"
#include "ui/window/CWindowUserItems.h"

#include "foundation/TextToolkit.h"
#include "sitebuild/CQVBuild.h"
#include "sitebuild/CommandLineSwitches.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"
#include "ui/controls/GCommonDialog.h"
#include "ui/controls/modBrowseForFolder.h"
#include "ui/dialogs/ItemDialogs.h"
#include "ui/model/CQVUserItemCommands.h"
#include "ui/model/WindowTitle.h"
#include "ui/window/MainWindowPlacement.h"
#include "ui/window/frmItemFind.h"
#include "ui/window/frmTMGDataSetID.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include <utility>

namespace {

// A web or mail address opens as it stands; anything else is a local file.
void DesktopOpen(const std::string& target) {
    // A colon marks an address unless the text begins with a slash: a text with mailto: in front
    // is an address, while "/docs/a:b.htm" and "readme.htm" are files.
    const QString text = QString::fromStdString(target);
    const QUrl url = target.find(':') != std::string::npos && !text.startsWith('/')
                         ? QUrl(text)
                         : QUrl::fromLocalFile(text);
    QDesktopServices::openUrl(url);
}

} // namespace

// The program takes references to the window messages, the build host and the site-file host, so
// these members must be declared before it and outlive it.
frmMain::frmMain(std::filesystem::path programFolder, std::filesystem::path settingsFolder,
                 IMessageSink& messages, std::string commandLine, std::ostream& out)
    : m_windowMessages(std::make_unique<CWindowMessages>(messages, out)),
      m_buildHost(std::make_unique<CWindowBuildHost>(*this)),
      m_sdfHost(std::make_unique<CWindowSdfHost>(*m_windowMessages, *this, out)),
      m_program(std::make_unique<CQVProgram>(std::move(programFolder), std::move(settingsFolder),
                                             *m_windowMessages, *m_buildHost, *m_sdfHost, out)),
      m_messages(*m_windowMessages), m_commandLine(Text::TrimBlanks(commandLine)) {
    setObjectName("frmMain");
    CTextBoxKeys::Install(*this);
    connect(&m_commandNotice, &CCommandNotice::CommandsChanged, this, &frmMain::Commands_Refresh);
    // The central area first: the Edit menu works on its section tree.
    m_sections = new CSectionPanel(*this, *m_program, m_messages, this);
    setCentralWidget(m_sections);
    // The order matters: the toolbar reuses actions that the menus have made, the command states
    // take the menus and the toolbar, and the file commands are given the Exit entry.
    Menus_Create();
    Toolbar_Create();
    m_commandStates = std::make_unique<CWindowCommandStates>(
        *this,
        std::initializer_list<QMenu*>{m_mnuFile, m_mnuEdit, m_mnuUtilities, m_mnuPmw, m_mnuHelp},
        *m_mnuAdd, *m_tbMain);
    m_statusLine = new CBuildStatusLine(*this, [this] { return Building(); });
    FileCommands_Create(m_messages);
    FolderBrowser = [](const std::string& title, const std::string& start) {
        return modBrowseForFolder::BrowseForFolder(nullptr, title, start);
    };
    m_diagnostics = std::make_unique<CDiagnosticKeys>(
        *this, *m_program, m_messages,
        [this](const std::string& text) { Status_Show(text, false); });
    m_timer = new QTimer(this);
    m_timer->setObjectName("Timer1");
    // One shot only: Load starts it when a command line was given, so the opening runs from the
    // event loop and not inside Load.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &frmMain::CommandLine_Run);
}

frmMain::~frmMain() {
    // Widgets going away raise focus and selection changes: no refresh from now on.
    m_loaded = false;
    // Load installs this filter; removing it has no effect when Load never got that far.
    qApp->removeEventFilter(this);
    // The application's signals (focus changes while the children go) must not reach a
    // window that is only a QWidget by then.
    disconnect(qApp, nullptr, this, nullptr);
    // The tip window, the panel and the program's objects refer to the hosts; they go first.
    m_helpMenu.reset();
    m_userItems.reset();
    // The panel is a child widget that the base class deletes, after the program has gone, so what
    // it holds of the program must go now.
    m_sections->Properties_Release();
    // The recent-file list saves itself into the program's settings before they go.
    m_files.reset();
    // So does the person search window, which goes with its pick list.
    m_personSearch.reset();
    // Last, since the helpers released above were given references to it.
    m_program.reset();
}

bool frmMain::Load() {
    // On failure m_loaded stays false, so a later close asks nothing and stores nothing.
    if (!m_program->Load())
        return false;
    DataSets_Install();
    m_files->RecentFiles_Prune();
    Title_Update();
    m_colors->Create((m_helpMenu->HelpFolder() / "colorpicker.htm").string());
    MainWindowPlacement::Restore(*this, *m_program);
    // Read before the panel is filled, because MainQFont builds its font from m_font.
    m_font = m_program->MainFont_Load();
    m_sections->Create(m_program->WelcomeText(), MainQFont());
    m_helpMenu->Resources_Fill();
    m_utilitiesMenu->ExternalCommands_Fill();
    connect(qApp, &QApplication::focusChanged, &m_commandNotice, &CCommandNotice::Send);
    // Every key passes the window first, so Escape reaches a running build.
    qApp->installEventFilter(this);
    m_loaded = true;
    // Comes after m_loaded is set; otherwise this first refresh would be ignored.
    m_commandNotice.Send();
    // The site named on the command line opens once the window is up.
    if (!m_commandLine.empty())
        m_timer->start(100);
    return true;
}

QAction* frmMain::AddCommand(QMenu* menu, const char* name, const QString& caption,
                             const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    m_commands[name] = action;
    return action;
}

// The helpers build their own menus, but through this function their actions land in m_commands.
// It holds the window's pointer and must not be used after the window is gone.
MenuCommandAdder frmMain::Adder() {
    return [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& key) {
        return AddCommand(menu, name, caption, key);
    };
}

QAction* frmMain::Command(const std::string& name) const {
    // Gives null for an unknown name. Callers here use the result unchecked, so a command must be
    // added before it is connected or placed on the toolbar.
    auto command = m_commands.find(name);
    return command == m_commands.end() ? nullptr : command->second;
}

// Places in the bar follow the addMenu calls, not the order in which the menus are filled. Helpers
// are made after the ones they take: the Help helper before the File menu, the item dialogs before
// the user items, and these before the Edit and Add menus.
void frmMain::Menus_Create() {
    const auto status = [this](const std::string& text) { Status_Show(text, false); };
    // The Help menu comes last in the bar; the others open its pages.
    Help_Open = DesktopOpen;
    m_helpMenu = std::make_unique<CHelpMenu>(
        *this, *m_program, Help_Open,
        [this] { return m_sections ? m_sections->SectionTree()->currentItem() : nullptr; }, status);

    m_mnuFile = menuBar()->addMenu("&File");
    m_mnuFile->setObjectName("mnuFile");
    m_fileMenu = std::make_unique<CFileMenu>(
        *m_program, m_messages, *m_helpMenu,
        CFileMenu::Window{*this, *m_sections, m_commandNotice, Help_Open, FolderBrowser, status,
                          m_font, [this] { MainFont_Apply(); }});
    m_fileMenu->Create(*m_mnuFile, Adder());
    connect(Command("mnuFileMakeSite"), &QAction::triggered, this, [this] {
        // Shift held leaves out the person pages.
        MakeSite(false, !(QApplication::keyboardModifiers() & Qt::ShiftModifier));
    });
    connect(Command("mnuFileExit"), &QAction::triggered, this, &QWidget::close);

    m_mnuEdit = menuBar()->addMenu("&Edit");
    m_mnuEdit->setObjectName("mnuEdit");
    m_colors = std::make_unique<CColorFields>(*this, *m_program, Help_Open);
    m_editors = std::make_unique<CTextEditors>(*this, *m_program, m_messages);
    m_itemDialogs = std::make_unique<CWindowItemDialogs>(*this, *m_program, m_messages);
    m_userItems = std::make_unique<CWindowUserItems>(*this, *m_program, m_messages, *m_itemDialogs);
    m_editMenu = std::make_unique<CEditMenu>(*m_program, m_messages, *m_editors, *m_sections,
                                             *m_userItems, m_commandNotice, status);
    m_editMenu->Create(*m_mnuEdit, Adder());

    m_mnuAdd = menuBar()->addMenu("&Add");
    m_mnuAdd->setObjectName("mnuAdd");

    m_mnuUtilities = menuBar()->addMenu("&Utilities");
    m_mnuUtilities->setObjectName("mnuUtilities");
    m_personSearch = std::make_unique<CPersonSearch>(*this, *m_program, m_messages);
    m_utilitiesMenu = std::make_unique<CUtilitiesMenu>(*m_program, Help_Open, *m_personSearch);
    m_utilitiesMenu->Create(*m_mnuUtilities, Adder());

    m_mnuPmw = menuBar()->addMenu("Pe&mmorow");
    m_mnuPmw->setObjectName("mnuPmw");
    m_publishMenu = std::make_unique<CPublishMenu>(
        *this, *m_program, m_messages, m_windowMessages->Log(), m_commandNotice, status);
    m_publishMenu->Create(*m_mnuPmw, Adder());

    m_mnuHelp = menuBar()->addMenu("&Help");
    m_mnuHelp->setObjectName("mnuHelp");
    m_helpMenu->Create(*m_mnuHelp, Adder());
    m_addMenu = std::make_unique<CAddMenu>(*m_program, *m_userItems);
    m_addMenu->Create(*m_mnuAdd, Adder());
    connect(Command("mnuEditItemEdit(8)"), &QAction::triggered, this,
            [this] { m_userItems->Find_Show(); });
}

void frmMain::FileCommands_Create(IMessageSink& messages) {
    m_files = std::make_unique<CWindowFileCommands>(*this, *m_program, messages);
    m_files->Menus_Create(*m_mnuFile, *Command("mnuFileExit"), *m_mnuUtilities);
}

void frmMain::Toolbar_Create() {
    m_tbMain = addToolBar("Main");
    m_tbMain->setObjectName("tbMain");
    m_tbMain->setMovable(false);
    m_tbMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char* name : {"mnuFileNew", "mnuFileOpen", "mnuFileSave"})
        m_tbMain->addAction(Command(name));
    m_tbMain->addSeparator();
    // The toolbar's buttons are the menu's commands, so they share their enabled state; the
    // Print button shows although its menu entry is hidden.
    for (const char* name : {"mnuFileMakeSite", "mnuFileBrowseSite"})
        m_tbMain->addAction(Command(name));
    QAction* print = m_tbMain->addAction("Print");
    print->setObjectName("tbPrint");
    print->setToolTip("Print SDF file");
    print->setEnabled(false);
    for (const char* name : {"mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuEditMemo"})
        m_tbMain->addAction(Command(name));
    m_colors->Sample_Create(*m_tbMain);
    QAction* help = m_tbMain->addAction("Help");
    help->setObjectName("tbHelp");
    connect(help, &QAction::triggered, m_helpMenu.get(), &CHelpMenu::CurrentSection);
}

QFont frmMain::MainQFont() const {
    QFont font(QString::fromStdString(m_font.Name));
    // Qt takes only sizes above 0, so a stored 0 or less falls back to the default size.
    font.setPointSizeF(m_font.Size > 0 ? m_font.Size : CQVProgram::DefaultFontSize);
    font.setBold(m_font.Bold);
    font.setItalic(m_font.Italic);
    font.setUnderline(m_font.Underline);
    return font;
}

void frmMain::MainFont_Apply() {
    m_sections->SetFont(MainQFont());
}

void frmMain::CommandLine_Run() {
    const CommandLineSwitches line = CommandLineSwitches::Parse(m_commandLine);
    // Each step depends on the one before: without a path nothing happens, a file that fails to
    // open ends the run, and a build starts only if the switches ask for it.
    if (line.Path.empty())
        return;
    if (!m_files->File_OpenPath(line.Path))
        return;
    // Lets the window paint the opened site before the build begins.
    QCoreApplication::processEvents();
    if (!line.Build())
        return;
    MakeSite(true, true);
    // This still passes through closeEvent, so the window can stay if the file commands refuse.
    if (line.ExitAfterBuild())
        close();
}

void frmMain::DataSets_Install() {
    // A project with several data sets asks which one, when opened for the panel or a build.
    m_program->Build().DataSetChooser = [this](const frmTMGDataSetID::DataSets& sets) {
        return frmTMGDataSetID::Choose(this, sets);
    };
}

void frmMain::MakeSite(bool commandLineMode, bool keepPeople) {
    // The build handles events while it runs but returns only when it is over, so the status line
    // is closed after it and the notice then brings the commands up to date.
    m_statusLine->Build_Start();
    m_program->Build().MakeSite(commandLineMode, keepPeople);
    m_statusLine->Build_End();
    m_commandNotice.Send();
}

bool frmMain::Building() const {
    return m_program->Build().BuildInProgress();
}

void frmMain::Status_Show(const std::string& text, bool logIt) {
    m_statusLine->Show(text);
    // m_loaded is tested before the program is used, so a message shown before Load has finished
    // or during destruction is not logged.
    if (logIt && m_loaded && m_program->Build().Log_Get())
        m_program->Build().LogLine(text);
}

QString frmMain::StatusText() const {
    return m_statusLine->Text();
}

void frmMain::Title_Update() {
    const CQVDFile& site = m_program->Document();
    setWindowTitle(QString::fromStdString(
        WindowTitle::Text(site.IsLoaded() ? site.FileTitle() : "", m_sections->TitleSection())));
    setWindowModified(site.IsLoaded() && site.Changed());
}

void frmMain::Window_Clear() {
    m_userItems->Find_Forget();
    m_personSearch->Renew();
    m_sections->Clear();
}

void frmMain::Commands_Refresh() {
    if (m_loaded)
        m_commandStates->Refresh();
}

void frmMain::Commands_EnableAll(bool enabled) {
    m_commandStates->EnableAll(enabled);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sits on the application and sees the events of every window; this test leaves out
    // dialogs, which are windows of their own, and objects that are not widgets.
    if (event->type() == QEvent::KeyPress && widget && widget->window() == this) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (KeyDown(*key))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::KeyDown(const QKeyEvent& key) {
    if (m_diagnostics->KeyDown(key))
        return true;
    // The diagnostic keys have had their turn by now. Outside a build Escape is not taken and goes
    // on to the focused widget.
    if (key.key() == Qt::Key_Escape && Building()) {
        m_statusLine->Stop();
        return true;
    }
    return false;
}

void frmMain::closeEvent(QCloseEvent* event) {
    // A build runs inside the event pump: the window stays until it ends.
    if (m_loaded && Building()) {
        event->ignore();
        return;
    }
    // The file commands can refuse the close; the window then stays, and nothing is stored.
    if (m_loaded && !m_files->Close()) {
        event->ignore();
        return;
    }
    // Stored only once the close is certain, and only after a successful Load, so that a placement
    // or font that was never read does not overwrite the saved one.
    if (m_loaded) {
        MainWindowPlacement::Store(*this, *m_program);
        m_program->MainFont_Store(m_font);
    }
    event->accept();
}
