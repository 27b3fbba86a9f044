/*
 * Keeps the stored text itself rather than an index, so unknown text survives until SetIndex gets
 * a valid entry.
 */
#include "ui/dialogs/frame/CPageSectionChoice.h"

const std::vector<std::string>& CPageSectionChoice::Choices() {
    static const std::vector<std::string> choices{"Content", "SideBar", "Extra"};
    return choices;
}

int32_t CPageSectionChoice::Index() const {
    // "2" gives 2; "", "3" and "01" give -1.
    if (m_stored.size() == 1 && m_stored[0] >= '0' && m_stored[0] <= '2')
        return m_stored[0] - '0';
    return -1;
}

void CPageSectionChoice::SetIndex(int32_t index) {
    if (index >= 0 && index < static_cast<int32_t>(Choices().size()))
        m_stored = std::to_string(index);
}
