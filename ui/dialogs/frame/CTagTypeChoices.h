#pragma once

#include "platform/xml/XmlNode.h"
#include "ui/dialogs/frame/ItemDialogContext.h"

#include <string>
#include <vector>

// The project's event tag types that an events dialog offers as a list of ticks, and the
// commands on the ticked types. The dialog keeps the ticked types in its own state; a ticked
// type the project no longer has stays ticked.
class CTagTypeChoices {
public:
    explicit CTagTypeChoices(const ItemDialogContext& context);

    const std::vector<std::string>& List() const { return m_types; }

    // Types are told apart by exact spelling.
    static bool IsChecked(const std::vector<std::string>& ticked, const std::string& type);
    static void SetChecked(std::vector<std::string>& ticked, const std::string& type, bool checked);
    // Ticks, or clears, every type the list shows.
    void CheckAll(std::vector<std::string>& ticked, bool checked) const;
    // The ticked types in the list's order, then those the list no longer offers.
    std::vector<std::string> InListOrder(const std::vector<std::string>& ticked) const;
    // The stored event filter as the list offers it (kept as stored when it does not); an
    // item without one that lists types chooses them, as the build reads it ("Selected"),
    // else the filter stays as it is.
    static void LoadFilter(XmlNode item, const std::vector<std::string>& list, std::string& filter);
    // The types stored under "event-types", one "v" child each, in their stored order.
    static std::vector<std::string> Load(XmlNode item);
    // Appends "event-filter" (none for "All") and, when the filter keeps a selection,
    // "event-types" with the types. Under another filter the ticks are greyed and keep their
    // values: types that stored (the item as loaded) holds are written all the same, with the
    // filter written out ("All" too) so that they are not read as the selection.
    static void Save(XmlNode item, XmlNode stored, const std::string& eventFilter,
                     const std::vector<std::string>& types);

private:
    std::vector<std::string> m_types;
};
