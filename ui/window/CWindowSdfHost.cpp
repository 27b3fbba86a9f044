/*
 * Forwards requests to the main window and its parts, and turns an error into a log entry plus a
 * message for the user. That message is worded from the host's current action and path, which an
 * Action object sets for its lifetime, so it must still be alive when ReportError runs.
 */
#include "ui/window/CWindowSdfHost.h"

#include "foundation/Preferences.h"
#include "platform/base/QVError.h"
#include "ui/window/CSectionPanel.h"
#include "ui/window/frmChooseDefault.h"
#include "ui/window/frmMain.h"

#include "ui/window/CCommandNotice.h"
#include "ui/window/CHelpMenu.h"

#include <utility>

// The host's old path is moved into this object before the new one replaces it. Nested actions
// therefore restore in reverse order: once an inner one ends, errors are worded for the outer one
// again.
CWindowSdfHost::Action::Action(CWindowSdfHost& host, UserErrorText::Action action, std::string path)
    : m_host(host), m_previous(host.m_action), m_previousPath(std::move(host.m_path)) {
    m_host.m_action = action;
    m_host.m_path = std::move(path);
}

CWindowSdfHost::Action::~Action() {
    m_host.m_action = m_previous;
    m_host.m_path = std::move(m_previousPath);
}

void CWindowSdfHost::ReportError(const QVError& error) {
    m_log << Preferences::ErrorReportText(error, true, "") << std::endl;
    Preferences::ShowErrorText(m_sink, UserErrorText::Text(m_action, m_path, error), true);
}

void CWindowSdfHost::Status(const std::string& text) {
    m_window.Status_Show(text, false);
}

void CWindowSdfHost::ClearWindow() {
    m_window.Window_Clear();
}

void CWindowSdfHost::SetCaption(const std::string&) {
    // The window keeps its title in one form of its own.
    m_window.Title_Update();
}

void CWindowSdfHost::FillSectionTree(const CQVSections& sections) {
    m_window.Sections().SectionTree_Fill(sections);
}

void CWindowSdfHost::ShowSection(const std::string& sectionName) {
    m_window.Sections().Properties_ShowSection(sectionName);
}

void CWindowSdfHost::CommandsRefresh() {
    m_window.CommandNotice().Send();
}

void CWindowSdfHost::CommandsEnableAll(bool enabled) {
    m_window.Commands_EnableAll(enabled);
}

void CWindowSdfHost::RecentFileSelect(const std::string& path) {
    m_window.Files().RecentFiles_Select(path);
}

std::string CWindowSdfHost::ChooseDefault(const std::string& choices) {
    frmChooseDefault dialog(&m_window);
    dialog.HelpOpen = [this](const std::string& page) { m_window.HelpMenu().Page(page); };
    dialog.SetChoices(choices);
    dialog.exec();
    // The result of exec is not examined; the answer is whatever FileName holds once the dialog
    // has closed.
    return dialog.FileName();
}
