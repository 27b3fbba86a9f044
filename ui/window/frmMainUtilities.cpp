// The main window's site and Preferences commands: Make Styles, Browse Site, Remove Unused
// Properties and the preferences. The work is done by the window's logic in ui/model.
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

// Call once: connecting a lambda again adds a second connection, and each command would then run
// twice. The handlers reach the document, folders and settings through m_program when the command
// is triggered, so they work with the values of that moment.
void frmMain::Utilities_Create() {
    Preferences_Create();
    connect(Command("mnuFileMakeStyles"), &QAction::triggered, this, [this] {
        // The flag makes a round trip: taken from m_change, handed to Run and stored back
        // afterwards. Without a change tracker it starts as false and its final value is dropped.
        bool needsMakeSite = m_change && m_change->NeedsMakeSite();
        CQVMakeStyles make(m_program->Build(), m_program->Styles(), m_messages,
                           [this](const std::string& text) { Status_Show(text, false); });
        make.Run(m_program->Document(), m_program->Commands().InputFolder(),
                 m_program->Commands().OutputFolder(), needsMakeSite);
        if (m_change)
            m_change->SetNeedsMakeSite(needsMakeSite);
        // The run may have altered what the commands depend on, so their state is worked out
        // again.
        Commands_Refresh();
    });
    connect(Command("mnuFileBrowseSite"), &QAction::triggered, this, [this] {
        const std::string page = CQVUtilityCommands::BrowseSiteTarget(
            m_program->Commands().OutputFolder(), m_program->Ini().PageSuffix);
        // An empty target means there is no page to show, and the command then does nothing.
        if (!page.empty())
            Help_Open(page);
    });
    connect(Command("mnuFileOptimize"), &QAction::triggered, this, [this] {
        const CQVUtilityCommands::Removal removal =
            CQVUtilityCommands::RemoveUnusedProperties(m_program->Document());
        Status_Show(removal.StatusText, false);
        Commands_Refresh();
    });
}

// The three preference commands share one dialog routine and differ only in the preference and the
// current value they pass.
void frmMain::Preferences_Create() {
    // PositionOf turns the stored value into a place in the list and ValueAt turns the chosen
    // place back into a value, so the stored numbers need not match the list order. Anything but
    // OK leaves the preference as it was.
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
    // choose is captured by copy because the local one is gone once Preferences_Create returns;
    // the copy holds nothing but the window pointer. The current value is read at each trigger, so
    // the dialog opens on the latest choice.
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
