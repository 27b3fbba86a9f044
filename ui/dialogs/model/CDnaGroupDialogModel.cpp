/*
 * Edits one group of a DNA item: its heading options, its class and its members. LoadItem fills
 * the state and the member list, and SetGroupClass picks a class for a group that has none by
 * counting the groups under m_parent. SaveItem writes everything back once the base has removed
 * the elements named by OwnElements.
 */
#include "ui/dialogs/model/CDnaGroupDialogModel.h"

#include "foundation/CStrings.h"

#include <utility>

namespace {

constexpr const char* RowClassPrefix = "dnagc";

std::string Flag(bool value) {
    return value ? "1" : "0";
}

} // namespace

CDnaGroupDialogModel::CDnaGroupDialogModel(const ItemDialogContext& context,
                                           modSubItems::SubItemMaker newMember)
    : CItemDialogModel(context), m_modalChoices(SplitChoices(ModalChoices)),
      m_members(std::move(newMember)) {
    // Numbering starts at 1, so the entry at index 0 ends in "1"; the first class is also the
    // start value.
    for (int32_t number = 1; number <= GroupClassCount; ++number)
        m_groupClasses.push_back(GroupClassPrefix + std::to_string(number));
    m_group.GroupClass = m_groupClasses.front();
}

void CDnaGroupDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    LoadCheck(item, "show-title", m_group.ShowTitle);
    LoadCheck(item, "repeat-header", m_group.RepeatHeader);
    LoadCheck(item, "show-modal", m_group.ShowModal);
    m_group.Description = CrLf(Text(item, "description"));
    SetGroupClass(Text(item, "group-class"));
    // A value the list does not offer is kept as stored.
    LoadChoice(item, "modal-values", m_modalChoices, m_group.ModalValues);
    m_memberList.Load(item);
    // The rows come from the root of the list loaded just above, so the order matters.
    m_members.FillList(m_memberList.Root());
}

// A group without a class takes the next one by the number of groups in the list (a new group
// is not in it yet), starting again at the first past the last class.
void CDnaGroupDialogModel::SetGroupClass(const std::string& groupClass) {
    if (!groupClass.empty()) {
        m_group.GroupClass = ChoiceValue(m_groupClasses, groupClass);
        return;
    }
    // The count serves as a zero-based index: with two groups present the new one takes the third
    // class. Without a parent the count is 0, which gives the first class. m_parent therefore has
    // to be set before the item is loaded.
    const std::size_t groups = m_parent ? XmlDoc::Children(m_parent).size() : 0;
    m_group.GroupClass =
        groups < m_groupClasses.size() ? m_groupClasses[groups] : m_groupClasses.front();
}

// Swaps the class prefix and keeps the number, so the third group class gives "dnagc3".
std::string CDnaGroupDialogModel::RowClass() const {
    return CStrings().Replace(m_group.GroupClass, GroupClassPrefix, RowClassPrefix);
}

std::vector<std::string> CDnaGroupDialogModel::OwnElements() const {
    return {"title",       "show-title",   "repeat-header", "description",
            "group-class", "modal-values", "show-modal",    CWorkingSubItems::Element};
}

void CDnaGroupDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "show-title", Flag(m_group.ShowTitle));
    AddElement(item, "repeat-header", Flag(m_group.RepeatHeader));
    AddElement(item, "description", m_group.Description);
    AddElement(item, "group-class", m_group.GroupClass);
    AddElement(item, "modal-values", m_group.ModalValues);
    AddElement(item, "show-modal", Flag(m_group.ShowModal));
    // Puts the edited members back in place of the sub-item element that OK removed.
    m_memberList.AppendTo(item);
}
