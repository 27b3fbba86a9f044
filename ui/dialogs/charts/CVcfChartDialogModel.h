#pragma once

#include "ui/dialogs/charts/CChartItemDialogModel.h"

// "Edit VCF Chart": the dialog of a chart imported from Visual Chartform ("Chart" of subtype
// "VCF"). It edits the link and page values; the imported picture, its size and quality and
// the person areas ("member") stay as the import wrote them.
class CVcfChartDialogModel : public CChartItemDialogModel {
public:
    struct ChartState : LinkState {
        // The imported picture's file name, shown only.
        std::string ChartImage;
    };

    explicit CVcfChartDialogModel(const ItemDialogContext& context);

    std::string Caption() const override;
    std::string HelpPage() const override;

    ChartState& Chart() { return m_chart; }
    const ChartState& Chart() const { return m_chart; }
    const std::vector<std::string>& AlignList() const { return m_aligns; }
    const std::vector<std::string>& ItemClassList() const { return m_itemClasses; }

    // "Reload VCF Chart": imports the chart into the item again; on success the title and the
    // picture's name are taken from it. False when the import failed or was cancelled.
    bool Reload();

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    ChartState m_chart;
    std::vector<std::string> m_aligns;
    std::vector<std::string> m_itemClasses;
};
