/*
 * Offers the event tag types supplied by the context and works on the caller's list of ticked
 * types, which it does not keep itself. Load and LoadFilter read the ticked types and the filter
 * from an item, and Save writes both back. Ticked types that the context does not offer are kept
 * throughout.
 */
#include "ui/dialogs/frame/CTagTypeChoices.h"

#include "sitedef/XmlDoc.h"
#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/model/DialogControls.h"

CTagTypeChoices::CTagTypeChoices(const ItemDialogContext& context) {
    // Without a supplier the offered list stays empty; CheckAll then changes nothing.
    if (context.EventTagTypes)
        m_types = context.EventTagTypes();
}

bool CTagTypeChoices::IsChecked(const std::vector<std::string>& ticked, const std::string& type) {
    return DialogControls::FindExact(ticked, type) >= 0;
}

void CTagTypeChoices::SetChecked(std::vector<std::string>& ticked, const std::string& type,
                                 bool checked) {
    const int32_t at = DialogControls::FindExact(ticked, type);
    // Adding only when absent keeps a repeated tick from making a duplicate.
    if (checked && at < 0)
        ticked.push_back(type);
    else if (!checked && at >= 0)
        ticked.erase(ticked.begin() + at);
}

void CTagTypeChoices::CheckAll(std::vector<std::string>& ticked, bool checked) const {
    // Only offered types are touched, so clearing all leaves unknown ticked types in place.
    for (const std::string& type : m_types)
        SetChecked(ticked, type, checked);
}

std::vector<std::string>
CTagTypeChoices::InListOrder(const std::vector<std::string>& ticked) const {
    std::vector<std::string> ordered;
    // Offered types come first in list order, then the unknown ones in ticked order: with A, B, C
    // offered, ticked X, C, A becomes A, C, X.
    for (const std::string& type : m_types)
        if (IsChecked(ticked, type))
            ordered.push_back(type);
    for (const std::string& type : ticked)
        if (DialogControls::FindExact(m_types, type) < 0)
            ordered.push_back(type);
    return ordered;
}

void CTagTypeChoices::LoadFilter(XmlNode item, const std::vector<std::string>& list,
                                 std::string& filter) {
    if (const XmlNode stored = item.FirstChildElement("event-filter"))
        filter = CItemDialogModel::ChoiceValue(list, stored.Text());
    else if (item.FirstChildElement("event-types"))
        filter = "Selected";
}

std::vector<std::string> CTagTypeChoices::Load(XmlNode item) {
    std::vector<std::string> types;
    if (XmlNode stored = item.FirstChildElement("event-types"))
        for (XmlNode type : XmlDoc::Children(stored, "v"))
            types.push_back(type.Text());
    return types;
}

void CTagTypeChoices::Save(XmlNode item, XmlNode stored, const std::string& eventFilter,
                           const std::vector<std::string>& types) {
    // The item being written and the item as stored are separate arguments: stored is only asked
    // whether it already had a type list.
    if (DialogControls::SavesEntries(eventFilter) || !stored.FirstChildElement("event-types")) {
        DialogControls::ControlValue mode;
        mode.Kind = DialogControls::ControlKind::ComboBox;
        mode.Tag = "event-filter";
        mode.Text = eventFilter;
        DialogControls::SaveSelectionList(item, mode, "event-types", types);
        return;
    }
    // The filter does not use the entries here, but the stored item had a list, so the types are
    // written beside the filter and are not lost.
    item.AddElement("event-filter", eventFilter);
    XmlNode list = item.AddElement("event-types");
    for (const std::string& type : types)
        list.AddElement("v", type);
}
