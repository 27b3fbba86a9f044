// Search by Name: the person pick list over the site's TMG project. The same search serves the
// Utilities menu and the find-person buttons of the item dialogs.
#include "ui/window/frmMain.h"

#include "foundation/Preferences.h"
#include "platform/base/QVError.h"
#include "sitebuild/CQVBuild.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGPickList.h"
#include "ui/window/WaitCursor.h"
#include "ui/window/frmPickList.h"

#include <QApplication>

namespace {

// The most names one search lists.
constexpr int32_t PickListLimit = 1000;

} // namespace

void frmMain::PickList_Renew() {
    m_pickList = std::make_unique<CTMGPickList>([this](CTMGPickList& pickList) {
        return std::make_unique<frmPickList>(pickList, m_program->Settings(), this);
    });
}

std::string frmMain::PickListName() const {
    return m_pickList ? m_pickList->PickedName() : std::string();
}

int32_t frmMain::DoSearchByName() {
    if (!m_pickList)
        PickList_Renew();
    CQVBuild& build = m_program->Build();
    bool opened = false;
    int32_t id = 0;
    try {
        {
            WaitCursor wait; // while the project opens and its names are read
            opened = build.Project_Open(false);
            if (opened)
                m_pickList->OpenOrBuild(*build.Database());
        }
        if (opened) {
            id = m_pickList->Show(*build.Database(), PickListLimit);
        } else {
            // The project's own opening errors are shown as they happen; the rest (no project
            // set, not found, no such data set) only reach a build log, and there is none here.
            const auto& db = build.Database();
            if (!db || !db->LastOpenError())
                Preferences::ShowMessage(m_messages,
                                         "The TMG project of this site could not be opened, so "
                                         "there is no one to search for.");
        }
    } catch (const QVError& error) {
        Preferences::ReportError(m_messages, QVError(error).PassOn("frmMain", "DoSearchByName"),
                                 "");
    } catch (const std::exception& error) {
        Preferences::ReportError(m_messages, QVError(-1, error.what(), "frmMain.DoSearchByName"),
                                 "");
    }
    if (opened)
        build.Project_Close();
    return id;
}
