#pragma once

#include "foundation/IMessageSink.h"

#include <ostream>

// The main window's message windows: the program's own sink, except that an error report is
// shown in the user's words (what went wrong, without the error's number and the routines it
// passed through) while the whole report goes to the program's log.
class CWindowMessages : public IMessageSink {
public:
    CWindowMessages(IMessageSink& windows, std::ostream& log) : m_windows(windows), m_log(log) {}

    void ShowReport(const std::string& title, const std::string& text) override;
    // Where the whole reports go.
    std::ostream& Log() const { return m_log; }
    int16_t ShowMessage(const std::string& title, const std::string& text,
                        const std::vector<std::string>& captions, int16_t defaultIndex) override {
        return m_windows.ShowMessage(title, text, captions, defaultIndex);
    }
    std::string AskPassword(const std::string& caption, const std::string& prompt) override {
        return m_windows.AskPassword(caption, prompt);
    }

private:
    IMessageSink& m_windows;
    std::ostream& m_log;
};
