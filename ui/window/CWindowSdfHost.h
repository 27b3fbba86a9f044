#pragma once

#include "sitebuild/CQVBuildSdfHost.h"
#include "ui/model/UserErrorText.h"

#include <ostream>

class frmMain;

// The file commands' window side: the status line, the caption, the section tree and the
// command state of the main window. Questions go to the window's message sink; an error is
// told in the user's words, naming the file of the command that met it, and its full report
// goes to the program's log.
class CWindowSdfHost : public CQVBuildSdfHost {
public:
    CWindowSdfHost(IMessageSink& sink, frmMain& window, std::ostream& log)
        : CQVBuildSdfHost(sink), m_sink(sink), m_window(window), m_log(log) {}

    // The file command running while it lives, for the errors it meets.
    class Action {
    public:
        Action(CWindowSdfHost& host, UserErrorText::Action action, std::string path);
        ~Action();
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;

    private:
        CWindowSdfHost& m_host;
        UserErrorText::Action m_previous;
        std::string m_previousPath;
    };

    void ReportError(const QVError& error) override;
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
    IMessageSink& m_sink;
    frmMain& m_window;
    std::ostream& m_log;
    UserErrorText::Action m_action = UserErrorText::Action::None;
    std::string m_path;
};
