#pragma once

#include "sitebuild/IBuildHost.h"

class frmMain;

// A build run from the main window: its status line, the event pump between pages (where
// Escape can ask the build to stop) and the window's commands.
class CWindowBuildHost : public IBuildHost {
public:
    explicit CWindowBuildHost(frmMain& window) : m_window(window) {}

    void Status_Show(const std::string& text) override;
    bool PumpEvents() override;
    void Commands_EnableAll(bool enabled) override;
    bool ShowIDs() const override;
    void HelpPage_Open(const std::string& page) override;
    void Commands_Refresh() override;
    void MakeSite_ShowDone(int32_t errors, const std::string& firstError) override;

private:
    frmMain& m_window;
};
