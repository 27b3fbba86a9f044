#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CPixelSize.h"

#include <string>
#include <vector>

// "Edit Relationship Chart": the dialog of the relationship chart item ("Chart",
// "Relationship"), which shows how two people are related, on a page of its own or inside
// another page.
class CChartRelationshipDialogModel : public CItemDialogModel {
public:
    static constexpr const char* AlignChoices = "Left||Center||Right";
    static constexpr const char* NameChoices = "Full Name||Name (Middle Initials)||Surname Only";
    static constexpr const char* LifespanOptionChoices =
        "No lifespan in box||Lifespan on subject line||Lifespan on second line||"
        "Dates on separate lines";
    static constexpr const char* LifespanFormatChoices =
        "bbb date, ddd date||(date - date)||(date-date)";
    static constexpr const char* LegendChoices = "None||Top||Top, Bottom||Bottom";
    static constexpr const char* PreferredDateFormat = "Aaaa d Mmm yyy";

    struct ChartState {
        bool ShowInChartList = true;
        bool ShowTitle = true;
        std::string Align = "Center";
        std::string Clear = "Both";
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
    bool HasItemClass() const override { return true; }
    bool ProposesFileName() const override { return true; }
    bool HasPageProperties() const override { return true; }
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    static ChartState AssumedState();

    ChartState m_chart;
    std::vector<std::string> m_dateFormats;
};
