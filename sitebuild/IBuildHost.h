#pragma once

#include <cstdint>
#include <string>

// What a build needs of whoever started it: the status line, a pass of the event pump (which
// is where a stop request can arrive), the window's commands, and progress for long steps.
// The main window implements it with widgets; an unattended build prints to the terminal.
class IBuildHost {
public:
    virtual ~IBuildHost() = default;

    // Panel 1 of the status line. The build logs the texts it means to log itself.
    virtual void Status_Show(const std::string& text) = 0;
    // One pass of the event pump; true when the user asked to stop the build meanwhile.
    virtual bool PumpEvents() = 0;
    virtual void Commands_EnableAll(bool enabled) { (void)enabled; }
    // The window's diagnostic switch (Ctrl+Shift+I): the page writers show the ID of each
    // person and source in the status line.
    virtual bool ShowIDs() const { return false; }
    virtual void Commands_Refresh() {}
    // The step that Status_Show named last has ended (also when it failed).
    virtual void Step_End(const std::string& step) { (void)step; }
    // How far a long step has come (items done so far).
    virtual void Progress(const std::string& step, int32_t count) {
        (void)step;
        (void)count;
    }
    // A page of the program's help folder, opened in the user's browser.
    virtual void HelpPage_Open(const std::string& page) { (void)page; }
    // The completion dialog of a build that is not command-line mode: the errors it logged
    // and the text of the first.
    virtual void MakeSite_ShowDone(int32_t errors, const std::string& firstError) {
        (void)errors;
        (void)firstError;
    }
};
