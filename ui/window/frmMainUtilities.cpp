// The main window's site, Preferences and Utilities commands: Make Styles, Browse Site, Remove
// Unused Properties, the preferences, the logs, the external commands of quorvel.ini, Publish
// and the check for a new version. The work is done by the window's logic in ui/model and by the
// publish window.
#include "ui/window/frmMain.h"

#include "ui/window/CHelpMenu.h"
#include "ui/window/MenuAccessKeys.h"

#include "ui/model/AccessKeys.h"

#include "foundation/Preferences.h"
#include "platform/base/QVError.h"
#include "publish/DesktopSecretStore.h"
#include "sitebuild/CQVBuild.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"
#include "ui/model/CHelpPages.h"
#include "ui/model/CQVMakeStyles.h"
#include "ui/model/CQVPreferenceChoice.h"
#include "ui/model/CQVPropertyChange.h"
#include "ui/model/CQVUtilityCommands.h"
#include "ui/model/CQVVersionCheck.h"
#include "ui/window/frmGetChoice.h"
#include "ui/window/frmSetFolder.h"
#include "ui/window/frmUpload.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QMenu>

#include <memory>

namespace {

std::string ExternalCommandName(std::size_t number) {
    return "mnuExtCommands(" + std::to_string(number) + ")";
}

bool FileExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

void frmMain::Utilities_Create() {
    Preferences_Create();
    connect(Command("mnuSearchByName"), &QAction::triggered, this, [this] { DoSearchByName(); });
    connect(Command("mnuFileMakeStyles"), &QAction::triggered, this, [this] {
        bool needsMakeSite = m_change && m_change->NeedsMakeSite();
        CQVMakeStyles make(m_program->Build(), m_program->Styles(), m_messages,
                           [this](const std::string& text) { Status_Show(text, false); });
        make.Run(m_program->Document(), m_program->Commands().InputFolder(),
                 m_program->Commands().OutputFolder(), needsMakeSite);
        if (m_change)
            m_change->SetNeedsMakeSite(needsMakeSite);
        Commands_Refresh();
    });
    connect(Command("mnuFileBrowseSite"), &QAction::triggered, this, [this] {
        const std::string page = CQVUtilityCommands::BrowseSiteTarget(
            m_program->Commands().OutputFolder(), m_program->Ini().PageSuffix);
        if (!page.empty())
            Help_Open(page);
    });
    connect(Command("mnuFileOptimize"), &QAction::triggered, this, [this] {
        const CQVUtilityCommands::Removal removal =
            CQVUtilityCommands::RemoveUnusedProperties(m_program->Document());
        Status_Show(removal.StatusText, false);
        Commands_Refresh();
    });
    connect(Command("mnuLogMakeSite"), &QAction::triggered, this, [this] {
        const std::filesystem::path log = m_program->Build().LogPath();
        if (FileExists(log))
            Help_Open(log.string());
    });
    connect(Command("mnuLogUpload"), &QAction::triggered, this, [this] {
        const std::string log = CQVUtilityCommands::PublishLogTarget(m_program->Document());
        if (!log.empty())
            Help_Open(log);
    });
    connect(Command("mnuPublishToPmw"), &QAction::triggered, this, [this] {
        frmUpload upload(this, m_messages);
        upload.Run().SetPasswordStore(std::make_unique<DesktopSecretStore>());
        try {
            upload.Initialize(m_program->Document());
        } catch (const QVError& error) {
            Preferences::ReportError(m_messages, error, "");
            return;
        }
        upload.exec();
        Commands_Refresh();
    });
    connect(Command("mnuCheckVersion"), &QAction::triggered, this, [this] {
        const CQVVersionCheck check(m_program->IniChoice());
        if (!check.Enabled())
            return;
        Status_Show(CQVVersionCheck::CheckingText, false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            const CQVVersionCheck::Answer answer = check.Check();
            QApplication::restoreOverrideCursor();
            if (answer.What != CQVVersionCheck::Answer::NewVersion)
                Preferences::ShowMessage(m_messages, answer.Text);
            else if (Preferences::AskMessage(
                         m_messages, answer.Text,
                         {CQVVersionCheck::OpenNewsletterCaption, CQVVersionCheck::CloseCaption},
                         0) == 0)
                Help_Open(check.NewsletterPage(answer.Issue));
        } catch (const QVError& error) {
            QApplication::restoreOverrideCursor();
            Preferences::ReportError(m_messages, error, "");
        }
        Status_Show("", false);
    });
}

void frmMain::Preferences_Create() {
    const auto choose = [this](const CQVPreferenceChoice& preference, int32_t current) {
        frmGetChoice dialog(this);
        dialog.HelpPageLink = (m_helpMenu->HelpFolder() / "mnufile.htm").string();
        dialog.HelpOpen = [this](const std::string& page) { Help_Open(page); };
        dialog.SetPrompt(preference.Prompt);
        dialog.SetChoices(preference.Choices, preference.PositionOf(current));
        dialog.exec();
        if (dialog.Result() == frmGetChoice::ResultOK)
            m_program->Preference_Store(preference.ValueName,
                                        preference.ValueAt(dialog.ChoiceIndex()));
    };
    connect(Command("mnuSourceCategory"), &QAction::triggered, this, [this, choose] {
        choose(CQVPreferenceChoice::SourceCategory, m_program->SourceCategory());
    });
    connect(Command("mnuDefaultEditor"), &QAction::triggered, this, [this, choose] {
        choose(CQVPreferenceChoice::DefaultEditor, m_program->HtmlEditor());
    });
    connect(Command("mnuUserItemCollapse"), &QAction::triggered, this, [this, choose] {
        choose(CQVPreferenceChoice::UserItemList, m_program->UserItemListState());
    });
}

void frmMain::Utilities_Fill() {
    // The version check asks the server quorvel.ini names; without one it is off.
    Command("mnuCheckVersion")->setEnabled(CQVVersionCheck(m_program->IniChoice()).Enabled());
    const std::vector<std::string>& names = m_program->Ini().ExternalCommandNames;
    if (names.empty() || Command(ExternalCommandName(0)))
        return;
    m_mnuUtilities->addSeparator();
    AddCommand(m_mnuUtilities, ExternalCommandName(0).c_str(), "External Commands")
        ->setEnabled(false);
    std::set<char> taken = MenuAccessKeys(*m_mnuUtilities);
    for (std::size_t number = 1; number <= names.size(); ++number) {
        QAction* entry =
            AddCommand(m_mnuUtilities, ExternalCommandName(number).c_str(),
                       QString::fromStdString(AccessKeys::Assign(names[number - 1], taken)));
        connect(entry, &QAction::triggered, this, [this, number] {
            const CQVUtilityCommands::ExternalCommand command =
                CQVUtilityCommands::ExternalCommand_Resolve(
                    m_program->IniChoice(), static_cast<int>(number), m_program->UserDataFolder());
            if (command.What == CQVUtilityCommands::ExternalCommand::OpenDocument)
                Help_Open(command.Document);
            else
                CQVUtilityCommands::ExternalCommand_Start(command);
        });
    }
}
