#pragma once

#include "ui/dialogs/charts/CChartItemDialogModel.h"
#include "ui/dialogs/frame/CPixelSize.h"

#include <string>
#include <vector>

// "Edit Relationship Chart": the dialog of the relationship chart item ("Chart",
// "Relationship"), which shows how two people are related, on a page of its own or inside
// another page.
class CChartRelationshipDialogModel : public CChartItemDialogModel {
public:
    static constexpr const char* PreferredDateFormat = "Aaaa d Mmm yyy";

    // Centred unless stored otherwise.
    struct ChartState : LinkState {
        ChartState() { Align = "Center"; }
        std::string Person1;
        std::string Person2;
        std::string NameOption = "Name (Middle Initials)";
        std::string LifespanOption = "Lifespan on second line";
        std::string LifespanFormat = "bbb date, ddd date";
        std::string DateFormat;
        CPixelSize Box{"200", "35"};
        std::string LegendPosition = "Bottom";
        bool IncludeSpouses = true;
    };

    explicit CChartRelationshipDialogModel(const ItemDialogContext& context);

    ChartState& Chart() { return m_chart; }
    const ChartState& Chart() const { return m_chart; }
    const std::vector<std::string>& DateFormats() const { return m_dateFormats; }

    std::string Caption() const override { return "Edit Relationship Chart"; }
    std::string HelpPage() const override { return "chartrel.htm"; }
    // The frame's rule, two person IDs above 0 and boxes wider and higher than 10 pixels.
    std::string Missing() const override;
    // A whole number in the 32-bit range above min; longer digit strings never pass.
    static bool NumberAbove(const std::string& text, long long min);

    // The find-person button of person 1 (first) or 2: false when no person was chosen.
    bool FindPerson(bool first);

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    static ChartState AssumedState();

    ChartState m_chart;
    std::vector<std::string> m_dateFormats;
};
