/*
 * Holds one layout text per page set and falls back to slot 0 when the requested slot is empty.
 */
#include "templating/CQVTemplate.h"

#include "foundation/Utility.h"
#include "platform/base/QVError.h"

// Checks the index before the array is touched: 0 to 15 pass, while -1 or 16 raises error 9.
std::size_t CQVTemplate::Slot(int32_t pageSet) {
    if (pageSet < 0 || pageSet >= Slots) {
        throw QVError(9, "Subscript out of range", "CQVTemplate");
    }
    return static_cast<std::size_t>(pageSet);
}

void CQVTemplate::LoadFile(int32_t pageSet, const std::string& path) {
    std::size_t slot = Slot(pageSet);
    m_layoutTexts[slot] = Utility::GetFileContents(path);
}

void CQVTemplate::SetText(int32_t pageSet, std::string text) {
    m_layoutTexts[Slot(pageSet)] = std::move(text);
}

const std::string& CQVTemplate::GetTemplate(int32_t pageSet) const {
    const std::string& own = m_layoutTexts[Slot(pageSet)];
    return own.empty() ? m_layoutTexts[0] : own;
}
