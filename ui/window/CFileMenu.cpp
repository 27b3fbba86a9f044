/*
 * Builds the File menu and its Preferences submenu and carries out part of their commands. Make
 * Styles, Browse Site, Remove Unused Properties and the preferences run here, working on the
 * program object and reaching the window only through the m_window bundle of references and
 * callbacks. The dialogs follow one pattern: filled from the current setting, run modally, and
 * stored only when confirmed. MakeSite_ShowDone is the step after a build, leading on to the log
 * or the site.
 */
#include "ui/window/CFileMenu.h"

#include "foundation/Preferences.h"
#include "foundation/UserSettings.h"
#include "pages/BuildSettings.h"
#include "platform/base/QVError.h"
#include "sitebuild/CQVBuild.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"
#include "ui/controls/GCommonDialog.h"
#include "ui/model/CQVMakeSiteDone.h"
#include "ui/model/CQVMakeStyles.h"
#include "ui/model/CQVPreferenceChoice.h"
#include "ui/model/CQVProgram.h"
#include "ui/model/CQVPropertyChange.h"
#include "ui/model/CQVUtilityCommands.h"
#include "ui/model/UserDataFolderChoice.h"
#include "ui/window/CCommandNotice.h"
#include "ui/window/CHelpMenu.h"
#include "ui/window/CSectionPanel.h"
#include "ui/window/frmGetChoice.h"
#include "ui/window/frmSetFolder.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <filesystem>

CFileMenu::CFileMenu(CQVProgram& program, IMessageSink& messages, CHelpMenu& help, Window window)
    : m_program(program), m_messages(messages), m_help(help), m_window(std::move(window)) {}

void CFileMenu::Create(QMenu& menu, const MenuCommandAdder& add) {
    const auto entry = [&](QMenu& into, const char* name, const char* caption,
                           const char* key = "") {
        return add(&into, name, caption, QKeySequence(key));
    };
    // New, Open, Close, Save, Save As, Make Site, Exit and the two hidden entries are only added;
    // Create connects no handler to them. The others are connected to this object's methods on the
    // action that add returns.
    entry(menu, "mnuFileNew", "&New...", "Ctrl+N")->setToolTip("Create SDF file");
    entry(menu, "mnuFileOpen", "&Open...", "Ctrl+O")->setToolTip("Open SDF file");
    entry(menu, "mnuFileClose", "&Close");
    entry(menu, "mnuFileSave", "&Save", "Ctrl+S")->setToolTip("Save SDF file");
    entry(menu, "mnuFileSaveAs", "Save &As...", "Ctrl+Shift+S");
    menu.addSeparator();
    entry(menu, "mnuFileMakeSite", "&Make Site", "Ctrl+M");
    connect(entry(menu, "mnuFileMakeStyles", "Make St&yles", "F2"), &QAction::triggered, this,
            &CFileMenu::MakeStyles);
    connect(entry(menu, "mnuFileBrowseSite", "&Browse Site", "Ctrl+B"), &QAction::triggered, this,
            &CFileMenu::BrowseSite);
    connect(entry(menu, "mnuFileOptimize", "&Remove Unused Properties"), &QAction::triggered, this,
            &CFileMenu::RemoveUnusedProperties);
    entry(menu, "mnuFilePageSetup", "Page Set&up...")->setVisible(false);
    QAction* print = entry(menu, "mnuFilePrint", "&Print...", "Ctrl+P");
    print->setVisible(false);
    print->setToolTip("Print SDF file");
    Preferences_Create(menu, add);
    menu.addSeparator();
    entry(menu, "mnuFileExit", "E&xit", "Ctrl+Q");
}

void CFileMenu::Preferences_Create(QMenu& menu, const MenuCommandAdder& add) {
    QMenu* preferences = menu.addMenu("Pr&eferences");
    // The submenu is made by addMenu and not by add, so it gets its object name here.
    preferences->setObjectName("mnuFilePreference");
    const auto entry = [&](const char* name, const char* caption, auto command) {
        // The preferences have no shortcut, hence the empty key sequence.
        connect(add(preferences, name, caption, {}), &QAction::triggered, this, command);
    };
    entry("mnuFont", "&Font...", [this] { Font_Choose(); });
    entry("mnuSourceCategory", "&Source Category...", [this] {
        // The current value is read when the entry is chosen, not when the menu is built, so the
        // dialog starts from the setting in force at that moment.
        Preference_Choose(CQVPreferenceChoice::SourceCategory, m_program.SourceCategory());
    });
    entry("mnuUserData", "Set &User Data Folder...", [this] { UserDataFolder_Set(); });
    entry("mnuDefaultEditor", "Set &Default Editor...", [this] {
        Preference_Choose(CQVPreferenceChoice::DefaultEditor, m_program.HtmlEditor());
    });
    entry("mnuUserItemCollapse", "User &Item List...", [this] {
        Preference_Choose(CQVPreferenceChoice::UserItemList, m_program.UserItemListState());
    });
}

void CFileMenu::Preference_Choose(const CQVPreferenceChoice& preference, int32_t current) {
    frmGetChoice dialog(&m_window.Parent);
    dialog.HelpPageLink = (m_help.HelpFolder() / "mnufile.htm").string();
    dialog.HelpOpen = [this](const std::string& page) { m_window.Open(page); };
    dialog.SetPrompt(preference.Prompt);
    // The dialog deals in list positions and the settings in values. PositionOf turns the stored
    // value into a position, and ValueAt turns the chosen position back, so the two numberings
    // need not agree.
    dialog.SetChoices(preference.Choices, preference.PositionOf(current));
    dialog.exec();
    if (dialog.Result() == frmGetChoice::ResultOK)
        m_program.Preference_Store(preference.ValueName, preference.ValueAt(dialog.ChoiceIndex()));
}

void CFileMenu::Font_Choose() {
    // This is a reference to the window's own font, so the assignments after the dialog change it
    // directly. Nothing may be assigned before the dialog is confirmed.
    SettingsFont& font = m_window.Font;
    cCommonDialog dialog = GCommonDialog::For(&m_window.Parent);
    // Makes Cancel arrive as a QVError from ShowFont, which is how the catch below can leave
    // before the font is changed.
    dialog.CancelError = true;
    dialog.Flags = 1027; // screen and printer fonts, no symbol fonts
    dialog.Font.Name = font.Name;
    // The dialog takes whole sizes: 8.25 becomes 8. In the default rounding mode a half goes to
    // the even neighbour, so 10.5 becomes 10 and 11.5 becomes 12.
    dialog.SetFontSize(static_cast<int32_t>(std::nearbyint(font.Size)));
    dialog.Font.Bold = font.Bold;
    dialog.Font.Italic = font.Italic;
    dialog.Font.Underline = font.Underline;
    try {
        dialog.ShowFont();
    } catch (const QVError&) {
        return; // cancelled: the font stays as it is
    }
    font.Name = dialog.Font.Name;
    // A size of 0 or less becomes 1, so the font keeps a positive size.
    font.Size = std::max(1, dialog.FontSize());
    font.Bold = dialog.Font.Bold;
    font.Italic = dialog.Font.Italic;
    font.Underline = dialog.Font.Underline;
    // Called once all five values are set, so that the window does not apply a half-changed font.
    m_window.FontChanged();
}

void CFileMenu::MakeStyles() {
    // There may be no change tracker; the flag then starts as false and is not written back.
    CQVPropertyChange* change = m_window.Sections.PropertyChanges();
    bool needsMakeSite = change && change->NeedsMakeSite();
    CQVMakeStyles make(m_program.Build(), m_program.Styles(), m_messages, m_window.Status);
    make.Run(m_program.Document(), m_program.Commands().InputFolder(),
             m_program.Commands().OutputFolder(), needsMakeSite);
    // The flag returns to the tracker after the run, so that whatever value the run left in it is
    // the one the next command sees.
    if (change)
        change->SetNeedsMakeSite(needsMakeSite);
    m_window.CommandsChanged.Send();
}

void CFileMenu::BrowseSite() {
    const std::string page = CQVUtilityCommands::BrowseSiteTarget(
        m_program.Commands().OutputFolder(), m_program.Ini().PageSuffix);
    // An empty target means there is no page to show, and the command ends silently.
    if (!page.empty())
        m_window.Open(page);
}

void CFileMenu::RemoveUnusedProperties() {
    const CQVUtilityCommands::Removal removal =
        CQVUtilityCommands::RemoveUnusedProperties(m_program.Document());
    // The removal is finished by now; its text reports the result, and the notice lets the
    // commands follow the changed document.
    m_window.Status(removal.StatusText);
    m_window.CommandsChanged.Send();
}

void CFileMenu::UserDataFolder_Set() {
    frmSetFolder dialog(&m_window.Parent, m_program.ProgramFolder());
    dialog.SetDialogCaption("User Data Folder");
    dialog.SetFolderPath(UserDataFolderChoice::StartText(m_program.UserDataFolder()));
    dialog.SetHelpPagePath(m_help.HelpFolder() / "userdatafolder.htm");
    dialog.SetBrowser(
        [this](const std::string& title, const std::string& start) -> std::optional<std::string> {
            // The window's folder dialog reports Cancel as an empty string, while frmSetFolder
            // expects no value at all, so the one is translated into the other.
            const std::string folder = m_window.BrowseFolder(title, start);
            if (folder.empty())
                return std::nullopt;
            return folder;
        });
    dialog.exec();
    // Any result but OK leaves the stored folder as it was, even if the user had already browsed
    // to another one.
    if (dialog.Result() != frmSetFolder::ResultOK)
        return;
    // The text is converted by NewSetting before it is stored, the counterpart of StartText, which
    // made the dialog's starting text from the setting.
    m_program.UserDataFolder_Store(UserDataFolderChoice::NewSetting(dialog.FolderPath()));
    m_window.CommandsChanged.Send();
}

void CFileMenu::MakeSite_ShowDone(int32_t errors, const std::string& firstError) {
    // The number of errors decides both the text and the button that is preselected. An answer
    // other than the log or the site just closes the message.
    const int16_t answer = Preferences::AskMessage(
        m_messages, CQVMakeSiteDone::Text(errors, firstError), CQVMakeSiteDone::Captions(),
        CQVMakeSiteDone::DefaultButton(errors));
    if (answer == CQVMakeSiteDone::OpenLog)
        Log_Show();
    else if (answer == CQVMakeSiteDone::BrowseSite)
        Site_Browse();
}

void CFileMenu::Log_Show() {
    const std::filesystem::path log = m_program.Build().LogPath();
    std::error_code error;
    // With the error code, a path that cannot be examined counts as no file instead of throwing,
    // so the user gets the message that the log is missing.
    if (std::filesystem::is_regular_file(log, error))
        m_window.Open(log.string());
    else
        Preferences::ShowMessage(m_messages, CQVMakeSiteDone::LogMissingText(log));
}

void CFileMenu::Site_Browse() {
    // Unlike BrowseSite, this takes the output folder from the program's state and also considers
    // the output format in the build's settings, so the page fits the build that has just run.
    const std::filesystem::path page =
        CQVMakeSiteDone::SitePage(m_program.State().OutputFolder, m_program.Ini().PageSuffix,
                                  m_program.Build().Settings().OutputFormat);
    if (!page.empty())
        m_window.Open(page.string());
}
