#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"

#include <string>
#include <vector>

// The family of the chart item dialogs that place a chart as a page or inside a page (the box,
// indented, DNA and multiple-relationship charts, the relationship chart and the imported
// chart): what they share is the frame (title, enabled, item class, file name, menu, image),
// the link values and the page properties, written by one SaveFrame. Each subtype's model adds
// its own options.
class CChartItemDialogModel : public CItemDialogModel {
public:
    // The lists the family shares; each shows its entry equal to the value.
    static constexpr const char* AlignChoices = "Left||Center||Right";
    static constexpr const char* NameChoices = "Full Name||Name (Middle Initials)||Surname Only";
    static constexpr const char* LifespanOptionChoices =
        "No lifespan in box||Lifespan on subject line||Lifespan on second line||"
        "Dates on separate lines";
    static constexpr const char* LifespanFormatChoices =
        "bbb date, ddd date||(date - date)||(date-date)";
    static constexpr const char* LegendChoices = "None||Top||Top, Bottom||Bottom";

    // The link values every chart of the family shows beside the frame.
    struct LinkState {
        bool ShowInChartList = true;
        bool ShowTitle = true;
        // Any typed text; the list only offers the usual ones.
        std::string Align = "Left";
        std::string Clear = "Both";
    };

protected:
    using CItemDialogModel::CItemDialogModel;

    bool HasItemClass() const override { return true; }
    bool ProposesFileName() const override { return true; }
    bool HasPageProperties() const override { return true; }

    // The stored text of a list: the offered entry in the list's own letter case, any other
    // stored text as it was (it is written back unless the user chooses an entry).
    static std::string ListValue(const std::vector<std::string>& choices,
                                 const std::string& stored);
    // Writes the frame and the link values; each dialog writes the page properties where its
    // item keeps them.
    void SaveFrame(XmlNode item, const LinkState& link) const;
};
