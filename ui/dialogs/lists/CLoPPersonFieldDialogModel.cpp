#include "ui/dialogs/lists/CLoPPersonFieldDialogModel.h"

CLoPPersonFieldDialogModel::CLoPPersonFieldDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_fields(SplitChoices(FieldChoices)), m_field(m_fields.front()) {}

// A column without a heading (a new one) shows the starting field; a stored field the list
// does not offer is kept as it is.
void CLoPPersonFieldDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    if (IsNew())
        return;
    // A stored column without a field shows nothing: so does the dialog.
    const std::string field = Text(item, "field");
    const int32_t index = ChoiceIndex(m_fields, field);
    m_field = index >= 0 ? m_fields[static_cast<std::size_t>(index)] : field;
}

void CLoPPersonFieldDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "field", m_field);
}
