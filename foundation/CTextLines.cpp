/*
 * Turns every line end into a single CR once, in SetText, so that ReadLine only has to find the
 * next CR and move the position past it.
 */
#include "foundation/CTextLines.h"

#include <algorithm>

void CTextLines::SetText(std::string_view text) {
    m_text.clear();
    m_text.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        m_text += text[i] == '\n' ? '\r' : text[i];
    }
    m_lineCount = static_cast<int>(std::count(m_text.begin(), m_text.end(), '\r'));
    // Text after the last CR is a line too: "a\nb" has one CR but two lines, "a\n" has one.
    if (!m_text.empty() && m_text.back() != '\r')
        ++m_lineCount;
    m_position = 0;
}

std::string CTextLines::ReadLine() {
    if (AtEnd())
        return {};
    std::size_t cr = m_text.find('\r', m_position);
    if (cr == std::string::npos) {
        std::string rest = m_text.substr(m_position);
        m_position = m_text.size();
        return rest;
    }
    std::string line = m_text.substr(m_position, cr - m_position);
    m_position = cr + 1;
    return line;
}
