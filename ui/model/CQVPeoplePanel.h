#pragma once

#include "ui/model/CQVPeopleLabels.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CQVDFile;
class CQVPropertyPanel;

// A custom flag of the open TMG project: its label and the values it may take.
struct ProjectFlag {
    std::string Label;
    std::string Values;
};

// The people filter frames of the property panel without widgets: whom a flag includes or
// excludes, whose details a flag limits, and the grid of 34 boxes saying which details each
// group of people shows. The frames are filled from the document; each user change is stored
// through the store callback (the window's property change), never while the panel is being
// built. The grid's column headings follow the filter settings, and the hidden "People.Group"
// switches that the build reads are kept equal to them.
class CQVPeoplePanel {
public:
    static constexpr int GridBoxes = 34;
    static constexpr int ExcludeLivingBox = 34;
    static constexpr int LimitDetailsBox = 35;
    static constexpr int Boxes = 36;
    static constexpr int GridRows = 9;
    static constexpr int GridColumns = 4;
    static constexpr const char* NoFlag = "<none>";

    // The include/exclude filter (0) and the limit-details filter (1) as their controls show
    // them.
    struct FlagFilter {
        int Selected = 0;      // in FlagChoices(); 0 is "<none>"
        std::string Values;    // the values box
        int Operator = 0;      // 0 "Include", 1 "Exclude"
        std::string ValueList; // the chosen flag's possible values
        bool Enabled = false;  // operator and values box usable: a flag is chosen
    };

    using Store = std::function<void(const std::string& key, const std::string& value)>;

    CQVPeoplePanel(CQVDFile& site, const CQVPropertyPanel& panel, Store store);

    // The property a box edits: "People." + row stem + column code for the grid, the two
    // switches for 34 and 35; "" for an index without a box.
    static std::string BoxTag(int box);
    static const char* RowLabel(int row);
    static const char* ColumnCode(int column);
    static const char* FlagLabelTag(int filter);
    static const char* OperatorTag(int filter);
    static const char* ValuesTag(int filter);
    static std::vector<std::string> Operators() { return {"Include", "Exclude"}; }

    // The open project's flags in TMG's order; none while no project is open.
    void SetFlags(std::vector<ProjectFlag> flags) { m_flags = std::move(flags); }
    // "<none>" and the flag labels: the list of both flag combos.
    std::vector<std::string> FlagChoices() const;

    // Reloads every control from the document. The document's changed mark is kept, also when
    // the group switches had to be corrected.
    void Fill();
    // Recomputes the limit frame's caption, the four headings and the group switches.
    void UpdateLabels();

    // The user's changes. Each returns after storing (unless the panel is being built) and
    // updating what the frames show.
    void Check_Click(int box, bool checked);
    void FlagLabel_Click(int filter, int selected);
    void FlagOperator_Click(int filter, int selected);
    // Returns the text the box must show: flag values are upper case.
    std::string FlagValues_Change(int filter, const std::string& text);

    const FlagFilter& Filter(int filter) const { return m_filters.at(filter); }
    bool Checked(int box) const { return m_checked.at(box); }
    const std::string& Heading(int column) const { return m_headings.at(column); }
    const std::string& LimitCaption() const { return m_limitCaption; }

private:
    void SelectFlag(int filter, int selected);
    void SetGroup(const char* code, bool nonEmpty);
    bool Building() const;

    CQVDFile& m_site;
    const CQVPropertyPanel& m_panel;
    Store m_store;
    CQVPeopleLabels m_labels;
    std::vector<ProjectFlag> m_flags;
    std::array<FlagFilter, 2> m_filters;
    std::array<bool, Boxes> m_checked{};
    std::array<std::string, GridColumns> m_headings;
    std::string m_limitCaption = "Deceased / Living";
};
