#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The TMG person flags of the open project as the user knows them: for each flag its label,
// its field name in the person table and its list of values. Filled when a project is opened;
// item writers and dialogs turn the labels users type into field names here.
class CQVFlagTable {
public:
    void Set(std::vector<std::string> labels, std::vector<std::string> fields,
             std::vector<std::string> values);

    // The field of the first flag whose label equals label in any letter case; otherwise the
    // label itself when defaultToLabel, else "".
    std::string Flag_ConvertLabelToField(const std::string& label, bool defaultToLabel) const;
    int16_t Flags_GetCount() const { return static_cast<int16_t>(m_labels.size()); }
    // The flag at index; an index outside the table leaves the outputs as they are.
    void Flags_GetFlagFields(int32_t index, std::string& label, std::string& field,
                             std::string& values) const;

private:
    std::vector<std::string> m_labels, m_fields, m_values;
};
