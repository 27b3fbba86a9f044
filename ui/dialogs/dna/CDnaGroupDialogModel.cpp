#include "ui/dialogs/dna/CDnaGroupDialogModel.h"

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
    for (int32_t number = 1; number <= GroupClassCount; ++number)
        m_groupClasses.push_back(GroupClassPrefix + std::to_string(number));
    m_group.GroupClass = m_groupClasses.front();
}

// A stored group shows what the grid writer reads: "1" ticks a box, a group without a class
// has the first, one without modal values none.
void CDnaGroupDialogModel::LoadItem(XmlNode item) {
    GroupState& g = m_group;
    Frame().Title = Text(item, "title");
    g.ShowTitle = Text(item, "show-title", "0") == "1";
    g.RepeatHeader = Text(item, "repeat-header", "0") == "1";
    LoadCheck(item, "show-modal", g.ShowModal);
    g.Description = CrLf(Text(item, "description"));
    if (Has(item, "group-class"))
        g.GroupClass = ChoiceValue(m_groupClasses, Text(item, "group-class"));
    else
        g.GroupClass = IsNew() ? NextGroupClass() : m_groupClasses.front();
    if (!IsNew())
        g.ModalValues.clear();
    // A value the list does not offer is kept as stored.
    LoadChoice(item, "modal-values", m_modalChoices, g.ModalValues);
    m_memberList.Load(item);
    m_members.FillList(m_memberList.Root());
}

// A new group takes the next class by the number of groups in the list (it is not in it
// yet), starting again at the first past the last class.
std::string CDnaGroupDialogModel::NextGroupClass() const {
    const std::size_t groups = m_parent ? XmlDoc::Children(m_parent).size() : 0;
    return groups < m_groupClasses.size() ? m_groupClasses[groups] : m_groupClasses.front();
}

std::string CDnaGroupDialogModel::RowClass() const {
    return CStrings().Replace(m_group.GroupClass, GroupClassPrefix, RowClassPrefix);
}

void CDnaGroupDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "show-title", Flag(m_group.ShowTitle));
    AddElement(item, "repeat-header", Flag(m_group.RepeatHeader));
    AddElement(item, "description", m_group.Description);
    AddElement(item, "group-class", m_group.GroupClass);
    AddElement(item, "modal-values", m_group.ModalValues);
    AddElement(item, "show-modal", Flag(m_group.ShowModal));
    m_memberList.AppendTo(item);
}
