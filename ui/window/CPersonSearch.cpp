#include "ui/window/CPersonSearch.h"

#include "foundation/Preferences.h"
#include "platform/base/QVError.h"
#include "sitebuild/CQVBuild.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGPickList.h"
#include "ui/model/CQVProgram.h"
#include "ui/window/WaitCursor.h"
#include "ui/window/frmPickList.h"

namespace {

// The most names one search lists.
constexpr int32_t PickListLimit = 1000;

} // namespace

CPersonSearch::CPersonSearch(QWidget& window, CQVProgram& program, IMessageSink& messages)
    : m_window(window), m_program(program), m_messages(messages) {}

CPersonSearch::~CPersonSearch() = default;

const CTMGPickList* CPersonSearch::Names() {
    if (!m_pickList)
        Renew();
    if (m_pickList->IsBuilt())
        return m_pickList.get();
    if (m_namesFailed)
        return nullptr;
    CQVBuild& build = m_program.Build();
    bool opened = false;
    try {
        WaitCursor wait;
        opened = build.Project_Open(false);
        if (opened)
            Prepare(*build.Database());
    } catch (const std::exception&) {
        // No names: the dialogs then show the IDs alone and check nothing.
    }
    if (opened)
        build.Project_Close();
    m_namesFailed = !m_pickList->IsBuilt();
    return m_namesFailed ? nullptr : m_pickList.get();
}

void CPersonSearch::Prepare(CTMGDB& db) {
    try {
        m_pickList->OpenOrBuild(db);
    } catch (const QVError&) {
        // Left unready: the pick list answers no names.
    }
}

void CPersonSearch::Renew() {
    m_namesFailed = false;
    m_pickList = std::make_unique<CTMGPickList>([this](CTMGPickList& pickList) {
        return std::make_unique<frmPickList>(pickList, m_program.Settings(), &m_window);
    });
}

std::string CPersonSearch::PickedName() const {
    return m_pickList ? m_pickList->PickedName() : std::string();
}

int32_t CPersonSearch::Search() {
    if (!m_pickList)
        Renew();
    CQVBuild& build = m_program.Build();
    bool opened = false;
    int32_t id = 0;
    try {
        {
            WaitCursor wait; // while the project opens and its pick list is made ready
            opened = build.Project_Open(false);
            if (opened)
                Prepare(*build.Database());
        }
        if (opened) {
            // Names that cannot be made ready open no search window and say nothing.
            if (m_pickList->IsBuilt())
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
