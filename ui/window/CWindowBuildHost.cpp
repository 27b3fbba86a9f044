/*
 * Passes the calls of a running build on to the main window's status line, commands, help and file
 * menu.
 */
#include "ui/window/CWindowBuildHost.h"

#include "ui/window/frmMain.h"

#include "ui/window/CBuildStatusLine.h"
#include "ui/window/CCommandNotice.h"
#include "ui/window/CDiagnosticKeys.h"
#include "ui/window/CFileMenu.h"
#include "ui/window/CHelpMenu.h"

#include <QCoreApplication>

void CWindowBuildHost::Status_Show(const std::string& text) {
    m_window.StatusLine().Build_Status(text);
}

bool CWindowBuildHost::PumpEvents() {
    // Waiting events are handled first, so that a key press still in the queue can leave its stop
    // request before the next line takes it. In the other order the stop would be noticed one call
    // later.
    QCoreApplication::processEvents();
    return m_window.StatusLine().TakeStopRequest();
}

void CWindowBuildHost::Commands_EnableAll(bool enabled) {
    m_window.Commands_EnableAll(enabled);
}

void CWindowBuildHost::HelpPage_Open(const std::string& page) {
    m_window.HelpMenu().Page(page);
}

bool CWindowBuildHost::ShowIDs() const {
    return m_window.Diagnostics().ShowIDs();
}

void CWindowBuildHost::Commands_Refresh() {
    m_window.CommandNotice().Send();
}

void CWindowBuildHost::MakeSite_ShowDone(int32_t errors, const std::string& firstError) {
    // A finished build has nothing left to show on the bar or to stop.
    m_window.StatusLine().Build_End();
    m_window.FileMenu().MakeSite_ShowDone(errors, firstError);
}
