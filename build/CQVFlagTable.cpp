/*
 * Keeps the flags in three parallel lists where one index means one flag; Set replaces all three
 * together, and the lookups read them by label or by position.
 */
#include "build/CQVFlagTable.h"

#include "foundation/CaseMap.h"

#include <algorithm>

void CQVFlagTable::Set(std::vector<std::string> labels, std::vector<std::string> fields,
                       std::vector<std::string> values) {
    // Cut to the shortest list, so that an index valid for m_labels is valid for the other two.
    // With 5 labels, 5 fields and 4 values the fifth flag is dropped.
    const std::size_t count = std::min({labels.size(), fields.size(), values.size()});
    labels.resize(count);
    fields.resize(count);
    values.resize(count);
    m_labels = std::move(labels);
    m_fields = std::move(fields);
    m_values = std::move(values);
}

std::string CQVFlagTable::Flag_ConvertLabelToField(const std::string& label,
                                                   bool defaultToLabel) const {
    const CaseMap& cases = CaseMap::Instance();
    const std::string wanted = cases.Upper(label);
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        if (cases.Upper(m_labels[i]) == wanted)
            return m_fields[i];
    return defaultToLabel ? label : std::string();
}

void CQVFlagTable::Flags_GetFlagFields(int32_t index, std::string& label, std::string& field,
                                       std::string& values) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_labels.size())
        return;
    const auto at = static_cast<std::size_t>(index);
    label = m_labels[at];
    field = m_fields[at];
    values = m_values[at];
}
