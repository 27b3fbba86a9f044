/*
 * Builds the flag drop-down once from the context and translates between its entry index and the
 * label a dialog stores, where "" stands for the NoFlag entry at index 0.
 */
#include "ui/dialogs/frame/CFlagLabelChoice.h"

#include "ui/model/DialogControls.h"

CFlagLabelChoice::CFlagLabelChoice(const ItemDialogContext& context) {
    m_choices.push_back(NoFlag);
    if (context.Flags)
        m_flags = context.Flags();
    for (const ItemDialogContext::Flag& flag : m_flags)
        m_choices.push_back(flag.Label);
}

int32_t CFlagLabelChoice::Index(const std::string& label) const {
    return DialogControls::FlagLabelIndex(m_choices, label);
}

void CFlagLabelChoice::Choose(int32_t index, std::string& label) const {
    if (index < 0 || index >= static_cast<int32_t>(m_choices.size()))
        return;
    label = index == 0 ? std::string() : m_choices[static_cast<std::size_t>(index)];
}

std::string CFlagLabelChoice::ValuesOf(const std::string& label) const {
    const int32_t index = Index(label);
    // m_flags has no entry for NoFlag, so choice 1 is flag 0.
    return index > 0 ? m_flags[static_cast<std::size_t>(index - 1)].Values : std::string();
}
