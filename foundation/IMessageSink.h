#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where the program's report and message windows go. The main window supplies one that
// shows modal dialogs; unattended runs use CUnattendedMessageSink.
class IMessageSink {
public:
    virtual ~IMessageSink() = default;

    // The error report window: the text with an OK button and a copy button.
    virtual void ShowReport(const std::string& title, const std::string& text) = 0;
    // The message window: one button per caption (one to four, "&" marks the access key);
    // defaultIndex has the focus. Returns the index of the button chosen; closing the window
    // with Escape or F9 while no cancel button (index 1) is shown gives 0.
    virtual int16_t ShowMessage(const std::string& title, const std::string& text,
                                const std::vector<std::string>& captions, int16_t defaultIndex) = 0;
    // The publishing password window; an empty caption or prompt keeps the window's own.
    // Returns the typed password, or "" when the user cancelled.
    virtual std::string AskPassword(const std::string& caption, const std::string& prompt) = 0;
};
