#pragma once

#include "foundation/CStringBuilder.h"

#include <map>
#include <string>

// Gathers runs of consecutive field-list sections of a person entry (last-edited date,
// reference field, custom flags, relationships, index and chart membership) into one wrapper
// element <s t="flg">, so a person-entry format can lay a run out as one block. With
// GroupByKind on, a run is also split where the kind of field list changes.
class CQVFieldListGroups {
public:
    CQVFieldListGroups();

    bool InGroup() const { return m_inGroup; }
    // True for a "Person Section" item whose kind is a field list.
    bool IsGroupable(const std::string& itemType, const std::string& sectionKind) const;
    // Adds a section's field list to the wrapper, opening the wrapper first when it is empty.
    void Append(const CStringBuilder& section);
    // Closes the open wrapper into output; nothing when none is open.
    void Close(CStringBuilder& output);
    void StartGroup(const std::string& sectionKind);
    bool NeedsNewGroup(const std::string& sectionKind) const;

    bool GroupByKind() const { return m_groupByKind; }
    void SetGroupByKind(bool on) { m_groupByKind = on; }

private:
    std::string KindOf(const std::string& sectionKind) const;

    std::map<std::string, std::string> m_kinds;
    CStringBuilder m_group;
    bool m_inGroup = false;
    bool m_groupByKind = true;
    std::string m_currentKind;
};
