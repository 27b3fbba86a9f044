/*
 * Offers the flags of the project for a person flag filter and moves such a filter between an
 * item's XML and the strings the dialog keeps. Labels and values are parallel lists built once in
 * the constructor, with NoFlag at index 0. Load and Save form a pair: what Load takes over without
 * understanding it, Save can write back.
 */
#include "ui/dialogs/frame/CFlagFilterLists.h"

#include "ui/dialogs/frame/CItemDialogModel.h"

CFlagFilterLists::CFlagFilterLists(const ItemDialogContext& context)
    : m_labels{NoFlag}, m_values{""}, m_include(CItemDialogModel::SplitChoices(IncludeChoices)) {
    if (context.Flags)
        for (const ItemDialogFlag& flag : context.Flags()) {
            m_labels.push_back(flag.Label);
            m_values.push_back(flag.Values);
        }
}

std::string CFlagFilterLists::ValuesOf(const std::string& label) const {
    const int32_t index = CItemDialogModel::ChoiceIndex(m_labels, label);
    // Index 0 is NoFlag and a negative index an unknown label; both give "".
    return index > 0 ? m_values[static_cast<std::size_t>(index)] : std::string();
}

void CFlagFilterLists::Load(XmlNode item, std::string& label, std::string& include,
                            std::string& values) const {
    const XmlNode stored = item.FirstChildElement("flag-label");
    // A missing or empty label leaves the caller's label as it was.
    if (stored && !stored.Text().empty())
        label = CItemDialogModel::ChoiceValue(m_labels, stored.Text());
    include = StoredInclude(item, include);
    if (const XmlNode storedValues = item.FirstChildElement("flag-values"))
        values = storedValues.Text();
}

// An item with a label but no "flag-include" gives "0"; an item with neither gives back the
// include passed in.
std::string CFlagFilterLists::StoredInclude(XmlNode item, const std::string& include) {
    if (const XmlNode stored = item.FirstChildElement("flag-include"))
        return stored.Text();
    const XmlNode label = item.FirstChildElement("flag-label");
    return label && !label.Text().empty() ? std::string("0") : include;
}

void CFlagFilterLists::Save(XmlNode item, XmlNode stored, const std::string& label,
                            const std::string& include, const std::string& values) {
    const bool chosen = Chosen(label);
    if (chosen)
        item.AddElement("flag-label", label);
    // With no flag chosen, an item that was loaded with "flag-include" gets it again, while one
    // without it does not gain an empty filter.
    if (chosen || stored.FirstChildElement("flag-include"))
        item.AddElement("flag-include", include);
    if (chosen || stored.FirstChildElement("flag-values"))
        item.AddElement("flag-values", values);
}

int32_t CFlagFilterLists::IncludeIndex(const std::string& include) {
    if (include == "0" || include == "1")
        return include[0] - '0';
    return -1;
}

void CFlagFilterLists::SetIncludeIndex(std::string& include, int32_t index) {
    // Index -1, a combo with no selection, leaves a stored value such as "2" untouched.
    if (index == 0 || index == 1)
        include = std::to_string(index);
}
