/*
 * Answers message windows without waiting for anyone, recording each answer and writing it to a
 * stream. The three window methods each append an Answer and then pass that stored entry to Write,
 * so the log and the stream show the same text.
 */
#include "foundation/CUnattendedMessageSink.h"

#include <iostream>

namespace {

// "&OK" -> "OK", "Save && Close" -> "Save & Close".
std::string WithoutAccessKey(const std::string& caption) {
    std::string plain;
    for (std::size_t k = 0; k < caption.size(); ++k) {
        // Skipping the first ampersand lets the next character be copied untested, which is how a
        // doubled one yields one. An ampersand at the very end is dropped.
        if (caption[k] == '&' && k + 1 < caption.size())
            ++k;
        else if (caption[k] == '&')
            continue;
        plain += caption[k];
    }
    return plain;
}

} // namespace

CUnattendedMessageSink::CUnattendedMessageSink() : m_out(std::cerr) {}

// Only a reference is kept, so the stream must outlive this object.
CUnattendedMessageSink::CUnattendedMessageSink(std::ostream& out) : m_out(out) {}

void CUnattendedMessageSink::ShowReport(const std::string& title, const std::string& text) {
    m_answers.push_back({title, text, {}, 0});
    Write(m_answers.back(), nullptr);
}

int16_t CUnattendedMessageSink::ShowMessage(const std::string& title, const std::string& text,
                                            const std::vector<std::string>& captions,
                                            int16_t defaultIndex) {
    // A default outside the captions falls back to button 0; with no captions at all the answer is
    // "OK" with index 0.
    const bool valid =
        defaultIndex >= 0 && static_cast<std::size_t>(defaultIndex) < captions.size();
    const int16_t index = valid ? defaultIndex : 0;
    const std::string caption = captions.empty()
                                    ? std::string("OK")
                                    : WithoutAccessKey(captions[static_cast<std::size_t>(index)]);
    m_answers.push_back({title, text, caption, index});
    Write(m_answers.back(), "answered");
    return index;
}

std::string CUnattendedMessageSink::AskPassword(const std::string& caption,
                                                const std::string& prompt) {
    // The empty caption makes Write print the note alone.
    m_answers.push_back({caption, prompt, {}, 1});
    Write(m_answers.back(), "cancelled: no password in an unattended run");
    return {};
}

void CUnattendedMessageSink::Write(const Answer& answer, const char* note) {
    m_out << answer.title << ":\n" << answer.text << '\n';
    if (note && !answer.caption.empty())
        m_out << "[" << note << " " << answer.caption << "]\n";
    else if (note)
        m_out << "[" << note << "]\n";
    // Flushing at once keeps the message visible even if the run ends abruptly afterwards.
    m_out.flush();
}
