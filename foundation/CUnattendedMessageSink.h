#pragma once

#include "foundation/IMessageSink.h"

#include <iosfwd>
#include <string>
#include <vector>

// Answers every window as a user who is not there would: with the default button, and with
// no password. Each text goes to the given stream (standard error by default) with the
// answer, and each answer is kept so that the build log can list them.
class CUnattendedMessageSink : public IMessageSink {
public:
    struct Answer {
        std::string title;
        std::string text;
        // The caption of the button taken, without its "&"; "" for reports and passwords.
        std::string caption;
        int16_t index = 0;
    };

    CUnattendedMessageSink();
    explicit CUnattendedMessageSink(std::ostream& out);

    void ShowReport(const std::string& title, const std::string& text) override;
    int16_t ShowMessage(const std::string& title, const std::string& text,
                        const std::vector<std::string>& captions, int16_t defaultIndex) override;
    std::string AskPassword(const std::string& caption, const std::string& prompt) override;

    const std::vector<Answer>& Answers() const { return m_answers; }

private:
    void Write(const Answer& answer, const char* note);

    std::ostream& m_out;
    std::vector<Answer> m_answers;
};
