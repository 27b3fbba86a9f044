/*
 * Keeps the selected entry and the quality in step from either side: a value looks up its entry, a
 * chosen index supplies its value, and an index out of range changes nothing.
 */
#include "charts/CQVVcfQuality.h"

void CQVVcfQuality::SetQuality(int32_t quality) {
    m_quality = quality;
    m_selected = NoEntry;
    for (std::size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i].Value == quality)
            m_selected = static_cast<int>(i);
}

void CQVVcfQuality::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(Entries.size()))
        return;
    m_selected = index;
    m_quality = Entries[static_cast<std::size_t>(index)].Value;
}
