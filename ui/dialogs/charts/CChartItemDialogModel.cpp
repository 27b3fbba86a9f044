/*
 * Settles the text of list values on loading and writes the elements the chart items share on
 * saving.
 */
#include "ui/dialogs/charts/CChartItemDialogModel.h"

#include "ui/model/DialogControls.h"

#include <cstdint>

std::string CChartItemDialogModel::ListValue(const std::vector<std::string>& choices,
                                             const std::string& stored) {
    // With LegendChoices, a stored "bottom" becomes "Bottom", while "Left" isn't found and is
    // returned unchanged.
    const int32_t index = DialogControls::FindExact(choices, stored);
    return index >= 0 ? choices[static_cast<std::size_t>(index)] : stored;
}

// Page values and content values are both written whatever the item class.
void CChartItemDialogModel::SaveFrame(XmlNode item, const LinkState& link) const {
    const FrameState& frame = Frame();
    auto check = [](bool value) { return std::string(value ? "1" : "0"); };
    AddElement(item, "title", frame.Title);
    AddElement(item, "enabled", check(frame.Enabled));
    AddElement(item, "item-class", frame.ItemClass);
    AddElement(item, "url", frame.Url);
    AddElement(item, "menu", frame.Menu);
    AddElement(item, "show-title", check(link.ShowTitle));
    AddElement(item, "image", frame.Image);
    AddElement(item, "align", link.Align);
    AddElement(item, "clear", link.Clear);
    AddElement(item, "pecl", check(link.ShowInChartList));
}
