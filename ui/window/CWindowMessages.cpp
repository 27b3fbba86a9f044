/*
 * Passes a report on unchanged when UserErrorText finds no user wording for it; otherwise logs it
 * whole and shows the wording.
 */
#include "ui/window/CWindowMessages.h"

#include "ui/model/UserErrorText.h"

void CWindowMessages::ShowReport(const std::string& title, const std::string& text) {
    const std::optional<std::string> words = UserErrorText::FromReport(text);
    if (!words) {
        m_windows.ShowReport(title, text);
        return;
    }
    m_log << text << std::endl;
    m_windows.ShowReport(title, *words);
}
