#pragma once

#include "sitebuild/CQVBuildSdfHost.h"

class frmMain;

// The file commands' window side: the status line, the caption, the section tree and the
// command state of the main window. Questions go to the window's message sink.
class CWindowSdfHost : public CQVBuildSdfHost {
public:
    CWindowSdfHost(IMessageSink& sink, frmMain& window) : CQVBuildSdfHost(sink), m_window(window) {}

    void Status(const std::string& text) override;
    void ClearWindow() override;
    void SetCaption(const std::string& caption) override;
    void FillSectionTree(const CQVSections& sections) override;
    void CommandsRefresh() override;
    void CommandsEnableAll(bool enabled) override;

private:
    frmMain& m_window;
};
