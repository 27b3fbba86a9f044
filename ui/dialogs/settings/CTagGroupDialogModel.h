#pragma once

#include "ui/dialogs/frame/CFlagLabelChoice.h"
#include "ui/dialogs/frame/CItemDialogModel.h"

#include <array>

// "Edit Tag Group": the dialog of a "Tag Group" item of the person entries. The group type
// chooses which page of settings is saved: a Body group writes no panel options, a panel its
// own page's settings only. The person filter offers the project's custom flags, the tag
// filter the user's tag types.
class CTagGroupDialogModel : public CItemDialogModel {
public:
    enum GroupType { Body, NarrativePanel, ListPanel, TablePanel, BlockPanel, NoOutput };
    enum Page {
        PersonFilterPage,
        TagFilterPage,
        BodyPage,
        NarrativePage,
        ListPage,
        TablePage,
        BlockPage,
        PanelOptionsPage,
        PageCount
    };

    static constexpr const char* NoFlag = CFlagLabelChoice::NoFlag;
    static constexpr const char* GroupTypeChoices =
        "Body||Narrative Panel||List Panel||Table Panel||Block Panel||No Output";
    static constexpr const char* SortChoices = "By Date||By Tag Group and Date";
    static constexpr const char* IncludeChoices = "Exclude||Include";
    static constexpr const char* EventFilterChoices = "All||BMDB Only||Selected";
    static constexpr const char* PrimaryChoices = "Primary Only||Not Primary||Both";
    static constexpr const char* WitnessedChoices = "Witnessed Only||Principal Only||Both";
    static constexpr const char* VWitnessedChoices = "Real Witness||Virtual Witness||Both";
    static constexpr const char* ListOutputChoices = "Simple List||Person Entry List";
    static constexpr const char* ColumnClassChoices =
        "Table Panel Cell||Grid Column 1||Grid Column 2||Grid Column 3";
    static constexpr const char* SpreadByChoices = "None||Date||Decade";
    static constexpr const char* AlignmentChoices = "Inline||Left||Center||Right";
    static constexpr const char* PlaceStyleChoices =
        "Use Place Style||Do Not Use Place Style||Inherit";
    static constexpr const char* DefaultCellContents = "[QV-TAGLABEL]<[:CR:][D]><[:CR:][WO]>";
    static constexpr int ColumnCount = 3;

    struct Column {
        std::string Content;
        std::string Class = "Table Panel Cell";
        std::string Heading;
    };

    // Every value of the dialog but the title and the enabled box (those are in Frame()).
    struct TagGroupState {
        bool ShowTitle = false;
        std::string GroupType = "Body";
        std::string Sort = "By Date";
        // The chosen flag's label; empty for no flag filter.
        std::string FlagLabel;
        int32_t FlagInclude = 1;
        std::string FlagValues;
        std::string EventFilter = "All";
        // The selected tag types by name; a stored name the list does not offer stays.
        std::vector<std::string> SelectedTagTypes;
        std::string Primary = "Both";
        std::string Witnessed = "Both";
        std::string VWitnessed = "Both";
        std::string MinTags = "1";
        std::string MaxTags = "99999";
        bool ExcludeBody = false;
        bool ExcludePanel = false;
        bool BodyNewParagraph = true;
        bool NarrativeNewParagraph = true;
        std::string ListContent;
        std::string ListOutputType = "Simple List";
        bool ListRemoveWhiteSpace = true;
        std::array<Column, ColumnCount> Columns{Column{"Tag Label", "Table Panel Cell", ""},
                                                Column{"Date", "Table Panel Cell", ""},
                                                Column{"Place and Memo", "Table Panel Cell", ""}};
        std::string SpreadBy = "Date";
        std::string CellHeading;
        std::string EmptyCellHeading;
        std::string CellContents = DefaultCellContents;
        std::string MinCellWidth = "5em";
        std::string MaxCellWidth = "20em";
        std::string MinCellHeight = "8em";
        std::string MaxCellHeight = "8em";
        bool AddBirthDeath = false;
        bool ShowCitations = true;
        bool ShowExhibits = true;
        bool BlockRemoveWhiteSpace = true;
        std::string Alignment = "Inline";
        std::string Clear = "None";
        std::string Width = "200";
        std::string Height = "0";
        std::string Class;
        std::string PlaceFormat;
        std::string PlaceStyle = "Use Place Style";
    };

    explicit CTagGroupDialogModel(const ItemDialogContext& context);

    TagGroupState& Group() { return m_group; }
    const TagGroupState& Group() const { return m_group; }

    std::string Caption() const override { return "Edit Tag Group"; }
    std::string HelpPage() const override { return "taggroups.htm"; }

    // The choices of the lists that are not fixed.
    const std::vector<std::string>& FlagChoices() const { return m_flag.Choices(); }
    const std::vector<std::string>& TagTypeNames() const { return m_tagTypeNames; }
    const std::vector<std::string>& CellContentChoices() const { return m_cellContents; }
    const std::vector<std::string>& ThirdColumnChoices() const { return m_thirdColumn; }
    const std::vector<std::string>& ListContentChoices() const { return m_listContents; }
    const std::vector<std::string>& PlaceFormatChoices() const { return m_placeFormats; }

    // The flag list entry of the chosen flag (0 for none, -1 when the project has no such
    // flag any more); choosing an entry sets the label.
    int32_t FlagIndex() const { return m_flag.Index(m_group.FlagLabel); }
    void SetFlagIndex(int32_t index) { m_flag.Choose(index, m_group.FlagLabel); }
    bool FlagChosen() const { return !m_group.FlagLabel.empty(); }
    // The allowed values of the chosen flag, "" without one.
    std::string FlagValuesText() const { return m_flag.ValuesOf(m_group.FlagLabel); }
    // What is typed into the values box, upper-cased.
    void SetFlagValues(const std::string& typed);

    // The tag types ticked in the list; ticking and unticking keep names the list lacks.
    bool TagTypeSelected(const std::string& name) const;
    void SetTagTypeSelected(const std::string& name, bool selected);
    void SelectAllTagTypes(bool selected);
    // The list's tooltip: the selected names, cut after 79 characters.
    std::string SelectedTagTypesText() const;

    GroupType Type() const;
    // The pages shown for the chosen group type, and the page it opens on.
    bool PageVisible(Page page) const;
    Page TypePage() const;
    std::string ExcludeBodyCaption() const;
    bool ExcludePanelEnabled() const { return Type() != Body; }
    bool TagListEnabled() const { return m_group.EventFilter == "Selected"; }
    bool WitnessEnabled() const { return m_group.Primary != "Primary Only"; }
    bool VirtualWitnessEnabled() const {
        return WitnessEnabled() && m_group.Witnessed != "Principal Only";
    }
    bool FlagControlsEnabled() const { return FlagChosen(); }
    bool NewParagraphEnabled() const { return !m_group.ShowTitle; }

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    void LoadFilters(XmlNode item);
    void LoadGeneral(XmlNode item);
    void LoadTypePage(XmlNode item);
    void SaveGeneral(XmlNode item) const;
    void SaveTypePage(XmlNode item) const;
    void SaveTagFilter(XmlNode item) const;

    TagGroupState m_group;
    CFlagLabelChoice m_flag;
    std::vector<std::string> m_tagTypeNames;
    std::vector<std::string> m_cellContents;
    std::vector<std::string> m_thirdColumn;
    std::vector<std::string> m_listContents;
    std::vector<std::string> m_placeFormats;
};
