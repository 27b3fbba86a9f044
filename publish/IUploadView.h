#pragma once

#include <string>

// What a publishing run shows and asks while it works. The publish window implements it;
// tests record what a run showed and answer its questions.
class IUploadView {
public:
    virtual ~IUploadView() = default;

    virtual void SetTopLabel(const std::string& text) = 0;
    // The status label, repainted at once.
    virtual void SetStatus(const std::string& text) = 0;
    virtual void SetOverallBar(int value, int maximum) = 0;
    virtual void SetTaskBar(int value, int maximum) = 0;
    // The bottom-left label: task count and transfer rate.
    virtual void SetTaskCountText(const std::string& text) = 0;
    // Lets the window repaint and its stop button act.
    virtual void PumpEvents() = 0;
    // The typed password, or "" when the user cancelled.
    virtual std::string AskPassword(const std::string& caption, const std::string& prompt) = 0;
    // True for "Create New Folder", false for "Stop Upload" (the default).
    virtual bool AskCreateFolder(const std::string& question) = 0;
    // The program's error window with words, what went wrong in the user's words; report,
    // the error's number, routines and description, goes only where the program reports
    // such details (the upload log has it too).
    virtual void ShowError(const std::string& words, const std::string& report) = 0;
    // The cancel button's caption ("Close" once a run has ended).
    virtual void SetCancelCaption(const std::string& /*caption*/) {}
};
