#pragma once

#include "platform/xml/XmlNode.h"
#include "ui/dialogs/frame/ItemDialogContext.h"

#include <cstdint>
#include <string>
#include <vector>

// The lists of a person flag filter as the item dialogs offer them: "<No Flag Filter>" and
// then the project's flags, each with its list of values, and the include choices. The
// dialog keeps the chosen label and include value in its own state.
class CFlagFilterLists {
public:
    static constexpr const char* NoFlag = "<No Flag Filter>";
    static constexpr const char* IncludeChoices = "Exclude||Include";

    explicit CFlagFilterLists(const ItemDialogContext& context);

    // NoFlag followed by the project's flag labels.
    const std::vector<std::string>& Labels() const { return m_labels; }
    const std::vector<std::string>& IncludeList() const { return m_include; }
    // The values of the flag with that label in any letter case; "" for NoFlag and for a
    // label the project does not have.
    std::string ValuesOf(const std::string& label) const;

    static bool Chosen(const std::string& label) { return label != NoFlag && !label.empty(); }
    // Loads a stored flag filter: a label the list offers in the list's spelling, one it
    // does not offer as stored (written back unless the user chooses another), include and
    // values as stored, also without a label (they are kept while no flag is chosen).
    void Load(XmlNode item, std::string& label, std::string& include, std::string& values) const;
    // The include value of a stored filter: as stored; "0" (exclude, as the build reads it)
    // when the item names a flag without one; include as it is otherwise.
    static std::string StoredInclude(XmlNode item, const std::string& include);
    // Appends "flag-label" when a flag is chosen, and "flag-include" and "flag-values" when
    // one is or when stored (the item as loaded) holds them: without a flag they are greyed
    // and keep their values.
    static void Save(XmlNode item, XmlNode stored, const std::string& label,
                     const std::string& include, const std::string& values);
    // "0" (exclude) and "1" (include) select their entry; any other stored value none (-1).
    static int32_t IncludeIndex(const std::string& include);
    // Only the two entries change the value.
    static void SetIncludeIndex(std::string& include, int32_t index);

private:
    std::vector<std::string> m_labels;
    std::vector<std::string> m_values;
    std::vector<std::string> m_include;
};
