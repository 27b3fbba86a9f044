/*
 * Moves a VCF chart's link and page values between its XML item and the dialog, and can run the
 * import again on that item. LoadItem and SaveItem frame the editing; Reload works on the item
 * directly and refreshes just two values, so other edits made in the dialog survive it.
 */
#include "ui/dialogs/charts/CVcfChartDialogModel.h"

CVcfChartDialogModel::CVcfChartDialogModel(const ItemDialogContext& context)
    : CChartItemDialogModel(context), m_aligns(SplitChoices(AlignChoices)),
      m_itemClasses(SplitChoices(ItemClassChoices)) {}

// Every stored value loads, also for an item without a title; a value a stored item lacks
// shows what the chart writer assumes (no alignment, nothing cleared).
void CVcfChartDialogModel::LoadItem(XmlNode item) {
    FrameState& frame = Frame();
    if (!IsNew()) {
        m_chart.Align.clear();
        m_chart.Clear = "None";
    }
    frame.Title = Text(item, "title");
    frame.Enabled = StoredCheck(item, "enabled", true);
    m_chart.ShowTitle = Text(item, "show-title", "1") == "1";
    const std::string itemClass = Text(item, "item-class", frame.ItemClass);
    // A class found in the list takes the list's spelling; an unknown one is kept as stored, so it
    // is not lost.
    const int32_t classIndex = ChoiceIndex(m_itemClasses, itemClass);
    frame.ItemClass =
        classIndex >= 0 ? m_itemClasses[static_cast<std::size_t>(classIndex)] : itemClass;
    frame.Url = Text(item, "url");
    LoadMenu(item);
    LoadImage(item);
    m_chart.Align = Text(item, "align", m_chart.Align);
    const std::string clear = Text(item, "clear", m_chart.Clear);
    const int32_t clearIndex = ChoiceIndex(ClearList(), clear);
    m_chart.Clear = clearIndex >= 0 ? ClearList()[static_cast<std::size_t>(clearIndex)] : clear;
    m_chart.ShowInChartList = Text(item, "pecl", "1") == "1";
    m_chart.ChartImage = Text(item, "chart-image");
}

void CVcfChartDialogModel::SaveItem(XmlNode item) const {
    SaveFrame(item, m_chart);
    PageProperties().Save(item);
}

std::string CVcfChartDialogModel::Caption() const {
    return "Edit VCF Chart";
}

std::string CVcfChartDialogModel::HelpPage() const {
    return "chartvcf.htm";
}

bool CVcfChartDialogModel::Reload() {
    // The order matters: the import runs only when both the function and the item exist, and
    // nothing in the dialog's state changes unless it succeeds.
    if (!Context().ImportVcfChart || !Item() || !Context().ImportVcfChart(Item()))
        return false;
    Frame().Title = Text(Item(), "title");
    m_chart.ChartImage = Text(Item(), "chart-image");
    return true;
}
