#include "ui/window/CWindowBuildHost.h"

#include "ui/window/frmMain.h"

#include <QCoreApplication>

void CWindowBuildHost::Status_Show(const std::string& text) {
    m_window.Status_Show(text, false);
}

bool CWindowBuildHost::PumpEvents() {
    QCoreApplication::processEvents();
    return m_window.TakeStopRequest();
}

void CWindowBuildHost::Commands_EnableAll(bool enabled) {
    m_window.Commands_EnableAll(enabled);
}

void CWindowBuildHost::Commands_Refresh() {
    m_window.Commands_Refresh();
}

void CWindowBuildHost::MakeSite_ShowDone(int32_t errors) {
    m_window.MakeSite_ShowDone(errors);
}
