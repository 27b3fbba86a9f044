/*
 * Holds one open wrapper in m_group while m_inGroup and m_currentKind describe the run. When
 * NeedsNewGroup says so, the caller must Close the old run before StartGroup, which does not clear
 * the buffer, and then Append the sections. Text appended without StartGroup is not written, since
 * Close returns early.
 */
#include "narrative/CQVFieldListGroups.h"

#include "foundation/XML_Utilities.h"

// Section kinds with the same letter share a run: "le", "rf", "uf" splits before "uf", as "F"
// changes to "uf".
CQVFieldListGroups::CQVFieldListGroups()
    : m_kinds{{"le", "F"}, {"rf", "F"}, {"fl", "F"}, {"uf", "uf"},
              {"rl", "L"}, {"im", "L"}, {"cm", "L"}, {"ul", "ul"}} {}

bool CQVFieldListGroups::IsGroupable(const std::string& itemType,
                                     const std::string& sectionKind) const {
    return itemType == "Person Section" && m_kinds.count(sectionKind) > 0;
}

std::string CQVFieldListGroups::KindOf(const std::string& sectionKind) const {
    auto found = m_kinds.find(sectionKind);
    return found == m_kinds.end() ? std::string() : found->second;
}

void CQVFieldListGroups::Append(const CStringBuilder& section) {
    if (m_group.Length() == 0)
        m_group.OpenElement("s", XML_Utilities::XML_Attribute("t", "flg"));
    m_group.Append(section.Text());
}

void CQVFieldListGroups::Close(CStringBuilder& output) {
    if (!m_inGroup)
        return;
    m_group.CloseElement("s");
    output.Append(m_group.Text());
    m_group.Clear();
    m_inGroup = false;
}

void CQVFieldListGroups::StartGroup(const std::string& sectionKind) {
    m_inGroup = true;
    m_currentKind = KindOf(sectionKind);
}

bool CQVFieldListGroups::NeedsNewGroup(const std::string& sectionKind) const {
    if (!m_inGroup)
        return true;
    return m_groupByKind && KindOf(sectionKind) != m_currentKind;
}
