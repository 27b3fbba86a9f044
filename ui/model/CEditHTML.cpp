/*
 * Runs one edit through the caller's window and keeps the returned text only when confirmed.
 */
#include "ui/model/CEditHTML.h"

bool CEditHTML::Edit(const std::string& caption, const std::string& text, const ShowWindow& show) {
    WindowOutcome outcome = show(caption, text);
    m_result = outcome.Result;
    m_text = m_result == ResultConfirmed ? std::move(outcome.Text) : std::string();
    return m_result == ResultConfirmed;
}
