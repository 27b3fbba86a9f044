#include "ui/dialogs/model/CLoPPersonFieldDialogModel.h"

CLoPPersonFieldDialogModel::CLoPPersonFieldDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_fields(SplitChoices(FieldChoices)), m_field(m_fields.front()) {}

// A column without a heading (a new one) shows the starting field; a stored field the list
// does not offer is kept as it is.
void CLoPPersonFieldDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    if (Frame().Title.empty())
        return;
    const std::string field = Text(item, "field");
    const int32_t index = ChoiceIndex(m_fields, field);
    if (index >= 0)
        m_field = m_fields[static_cast<std::size_t>(index)];
    else if (Has(item, "field"))
        m_field = field;
}

void CLoPPersonFieldDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "field", m_field);
}
