#include "ui/dialogs/pages/CFreeHtmlDialogModel.h"

CFreeHtmlDialogModel::CFreeHtmlDialogModel(const ItemDialogContext& context,
                                           const std::string& newClear)
    : CItemDialogModel(context), m_newClear(newClear) {}

void CFreeHtmlDialogModel::SetupMode() {
    m_levels = HasLevel() ? SplitChoices(LevelChoices) : std::vector<std::string>();
}

// Every stored value loads, also for an item whose title is empty, so that OK cannot drop
// its text. A value a list does not offer is kept as stored.
void CFreeHtmlDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    // The page writers take an item whose "enabled" is "1".
    Frame().Enabled = StoredCheck(item, "enabled", true);
    m_block.PageSection.Load(Text(item, "ps", "0"));
    if (HasLevel()) {
        const std::string level = Text(item, "level");
        const int32_t index = ChoiceIndex(m_levels, level);
        m_block.Level = level.empty() ? m_levels.front()
                        : index >= 0  ? m_levels[static_cast<std::size_t>(index)]
                                      : level;
    }
    // A new item starts with the dialog's clearing; a stored one without "clear" is shown as
    // the page writer reads it, so OK does not change its page.
    const std::string clear = Stored(item, "clear", m_newClear, "None");
    const int32_t index = ChoiceIndex(ClearList(), clear);
    m_block.Clear = index >= 0 ? ClearList()[static_cast<std::size_t>(index)] : clear;
    m_block.Text = CrLf(Text(item, "text"));
}

void CFreeHtmlDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "enabled", Frame().Enabled ? "1" : "0");
    AddElement(item, "ps", m_block.PageSection.Stored());
    if (HasLevel())
        AddElement(item, "level", m_block.Level);
    AddElement(item, "clear", m_block.Clear);
    AddElement(item, "text", m_block.Text);
}
