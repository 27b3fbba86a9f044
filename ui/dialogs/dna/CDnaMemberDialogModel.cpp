/*
 * Moves one DNA member between its XML element and MemberState, and lets a person search replace
 * the ID and name in between.
 */
#include "ui/dialogs/dna/CDnaMemberDialogModel.h"

CDnaMemberDialogModel::CDnaMemberDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context) {}

// The grid writer counts a stored member as a descendant only for desc="1".
void CDnaMemberDialogModel::LoadItem(XmlNode item) {
    if (const XmlNode subject = item.FirstChildElement("subjectid")) {
        m_member.SubjectId = subject.Text();
        // Without a desc attribute a new item starts as a descendant, while a stored one loads as
        // "0".
        m_member.IsDescendant = subject.Attribute("desc").value_or(IsNew() ? "1" : "0") == "1";
    }
    m_member.Name = CrLf(Text(item, "name"));
}

bool CDnaMemberDialogModel::FindPerson() {
    // An unset search callback counts as 0, and any id of 0 or less leaves the member untouched.
    const int32_t id = Context().SearchByName ? Context().SearchByName() : 0;
    if (id <= 0)
        return false;
    m_member.SubjectId = std::to_string(id);
    m_member.Name = Context().PickListName ? Context().PickListName() : std::string();
    return true;
}

std::string CDnaMemberDialogModel::MemberTitle() const {
    return m_member.Name.empty() ? m_member.SubjectId : m_member.SubjectId + " - " + m_member.Name;
}

void CDnaMemberDialogModel::SaveItem(XmlNode item) const {
    // The title is built anew from the current state: ID "12" and name "Ann" give "12 - Ann".
    AddElement(item, "title", MemberTitle());
    item.AddElement("subjectid", m_member.SubjectId)
        .SetAttribute("desc", m_member.IsDescendant ? "1" : "0");
    AddElement(item, "name", m_member.Name);
}
