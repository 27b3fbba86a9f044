/*
 * Fills the Utilities menu and carries out its log, theme folder, search and external command
 * entries. Create has to run first, since it stores the menu and the adder that
 * ExternalCommands_Fill uses later to append the commands from the settings. Each handler works
 * out its target at the moment of the click, so a changed document or setting takes effect without
 * rebuilding the menu. Folders, logs and documents go to the opener, and other external commands
 * are started directly.
 */
#include "ui/window/CUtilitiesMenu.h"

#include "sitebuild/CQVBuild.h"
#include "sitedef/CQVDFile.h"
#include "ui/model/AccessKeys.h"
#include "ui/model/CQVProgram.h"
#include "ui/model/CQVThemeFolder.h"
#include "ui/model/CQVUtilityCommands.h"
#include "ui/window/CPersonSearch.h"
#include "ui/window/MenuAccessKeys.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <filesystem>
#include <set>

namespace {

// Number 0 is the title entry and the commands count from 1, so the second command is
// "mnuExtCommands(2)".
std::string ExternalCommandName(std::size_t number) {
    return "mnuExtCommands(" + std::to_string(number) + ")";
}

// The error_code form gives false for a path that cannot be examined, where the plain form would
// throw out of the menu handler.
bool FileExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

// The opener is held by reference, so a function assigned to it later is the one the next click
// calls. It and the search must outlive this object.
CUtilitiesMenu::CUtilitiesMenu(CQVProgram& program, const Opener& open, CPersonSearch& search)
    : m_program(program), m_open(open), m_search(search) {}

void CUtilitiesMenu::Create(QMenu& menu, const MenuCommandAdder& add) {
    m_menu = &menu;
    m_add = add;
    // These two entries and the user data folder's Explore get no handler here.
    // CWindowFileCommands::Menus_Create finds them by name and connects them, so the names must
    // match there.
    add(&menu, "mnuOutputFolder", "&Output Folder", {});
    add(&menu, "mnuInputFolder", "&Input Folder", {});
    QAction* theme = add(&menu, "mnuThemeFolder", "Theme &Folder", {});
    QMenu* userData = menu.addMenu("&User Data Folder");
    userData->setObjectName("mnuUserDataFolder");
    add(userData, "mnuUserDataFolderExplore", "&Explore", {});
    QMenu* logs = menu.addMenu("&Logs");
    logs->setObjectName("mnuLogs");
    connect(add(logs, "mnuLogMakeSite", "Open &Make Site Log", {}), &QAction::triggered, this,
            &CUtilitiesMenu::MakeSiteLog_Open);
    connect(add(logs, "mnuLogUpload", "Open &Publish Log", {}), &QAction::triggered, this,
            &CUtilitiesMenu::PublishLog_Open);
    connect(add(&menu, "mnuSearchByName", "&Search by Name", {}), &QAction::triggered, this,
            [this] { m_search.Search(); });
    // The theme folder's entry opens a sub-menu; its enabled state stays the command state's.
    auto* themeMenu = new QMenu(&menu);
    theme->setMenu(themeMenu);
    connect(add(themeMenu, "mnuThemeFolderExplore", "&Explore", {}), &QAction::triggered, this,
            &CUtilitiesMenu::ThemeFolder_Explore);
}

void CUtilitiesMenu::ThemeFolder_Explore() {
    const std::string folder =
        CQVThemeFolder::Find(m_program.ProgramFolder().string() + "/", m_program.UserDataFolder(),
                             m_program.Document().GetValue("Styles.Theme"));
    // Like every Explore, a theme that is not there opens nothing and says nothing.
    if (!folder.empty())
        m_open(folder);
}

void CUtilitiesMenu::MakeSiteLog_Open() {
    // The log may not have been written yet, in which case the click does nothing.
    const std::filesystem::path log = m_program.Build().LogPath();
    if (FileExists(log))
        m_open(log.string());
}

void CUtilitiesMenu::PublishLog_Open() {
    const std::string log = CQVUtilityCommands::PublishLogTarget(m_program.Document());
    if (!log.empty())
        m_open(log);
}

void CUtilitiesMenu::ExternalCommands_Fill() {
    const std::vector<std::string>& names = m_program.Ini().ExternalCommandNames;
    // An empty list does not set m_filled, so a later call can still add the commands. Once
    // filled, further calls add nothing, even when the names have changed.
    if (names.empty() || m_filled)
        return;
    m_filled = true;
    m_menu->addSeparator();
    m_add(m_menu, ExternalCommandName(0).c_str(), "External Commands", {})->setEnabled(false);
    // Collected from the menu before the commands are added and handed to each Assign call, so
    // that new access keys can be chosen around those already in use.
    std::set<char> taken = MenuAccessKeys(*m_menu);
    for (std::size_t number = 1; number <= names.size(); ++number) {
        QAction* entry =
            m_add(m_menu, ExternalCommandName(number).c_str(),
                  QString::fromStdString(AccessKeys::Assign(names[number - 1], taken)), {});
        // Only the number is captured. ExternalCommand_Run looks the command up again by that
        // number, so it must stay the 1-based place in the settings' list.
        connect(entry, &QAction::triggered, this, [this, number] { ExternalCommand_Run(number); });
    }
}

void CUtilitiesMenu::ExternalCommand_Run(std::size_t number) {
    const CQVUtilityCommands::ExternalCommand command = CQVUtilityCommands::ExternalCommand_Resolve(
        m_program.IniChoice(), static_cast<int>(number), m_program.UserDataFolder());
    if (command.What == CQVUtilityCommands::ExternalCommand::OpenDocument)
        m_open(command.Document);
    else
        CQVUtilityCommands::ExternalCommand_Start(command);
}
