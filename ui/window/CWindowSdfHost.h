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
    void ShowSection(const std::string& sectionName) override;
    void CommandsRefresh() override;
    void CommandsEnableAll(bool enabled) override;
    void RecentFileSelect(const std::string& path) override;
    // "Set Default Values" over the window.
    std::string ChooseDefault(const std::string& choices) override;

private:
    frmMain& m_window;
};
