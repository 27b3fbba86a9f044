#pragma once

#include "sitedef/XmlDoc.h"
#include "ui/dialogs/charts/CChartItemDialogModel.h"
#include "ui/dialogs/dna/CDnaTestList.h"
#include "ui/dialogs/frame/CWorkingSubItems.h"
#include "ui/dialogs/frame/modSubItems.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The dialog of the box, indented, DNA and multiple-relationship chart items ("Chart" with
// one of the eight subtypes of Kinds). The subtype decides which tabs show, which options may
// be changed and their presets; OK writes the values of the options the subtype uses and
// leaves the item's other children as they were.
class CChartDialogModel : public CChartItemDialogModel {
public:
    // The options whose enabled state depends on the subtype.
    enum class Option {
        ContinueExcluded,
        SuppressDuplicates,
        IncludeSpouses,
        NonPrimaryParents,
        OnChartLinks,
        UseChartColors,
        OpenCollapsed,
        Generations,
        GenerationsPerPage,
        GenerationNumber,
        OptimizeSpace,
        Direction,
        // Enabled while "Include Spouses" is checked.
        SpouseOptions,
    };
    static constexpr int32_t OptionCount = 12;

    // One chart subtype: its window, its tabs and the options it uses.
    struct Kind {
        const char* Subtype;
        const char* Caption;
        const char* HelpPage;
        bool BoxContent; // else the DNA content tab with the member list
        bool BoxesTab;
        bool DnaOptions;
        const char* ConnectorPreset;
        std::array<bool, OptionCount> Enabled;
    };
    static const std::vector<Kind>& Kinds();
    // The kind of a subtype, nullptr for one the dialog does not edit.
    static const Kind* FindKind(const std::string& subtype);

    static constexpr int32_t AccentRows = 10;
    static constexpr const char* NoFlagFilter = "<No Flag Filter>";
    static constexpr const char* NoAccentFlag = "<No Accent Flag>";
    static constexpr const char* IncludeChoices = "Exclude||Include";
    static constexpr const char* DefaultTest = "FamilyTreeDNA 25";
    static constexpr const char* MemberElement = "dna-member";

    struct Accent {
        std::string Values;
        std::string Label;
    };
    // A flag list's choice: 0 no flag, k the project's flag k - 1, -1 a stored label the
    // project does not offer (kept as Label and written back as loaded).
    struct FlagChoice {
        int32_t Index = 0;
        std::string Label;
    };
    using DnaTest = CDnaTestList::Test;

    // The chart's own values; lists hold the text of their entry.
    struct ChartState : LinkState {
        // Subject ID of box charts, MRCA ID of DNA and multiple-relationship charts.
        std::string SubjectId;
        std::string Generations = "10 generations";
        std::string GenerationsPerPage = "4 generations";
        std::string NameOption = "Name (Middle Initials)";
        std::string GenerationPosition = "None";
        std::string GenerationOffset = "0";
        std::string LifespanOption = "No lifespan in box";
        std::string LifespanFormat = "bbb date, ddd date";
        std::string DateFormat;
        std::string TipDateFormat;
        std::string LegendPosition = "Bottom";
        std::string AccentPosition = "Bottom";
        std::string BoxWidth = "160";
        std::string BoxHeight = "16";
        std::string RowLeading = "12";
        std::string ConnectorWidth = "6";
        std::string ConnectorOffset = "6";
        std::string OptimizeSpace = "Some optimization";
        std::string Direction = "Top to Bottom";
        bool ContinueExcluded = true;
        bool SuppressDuplicates = true;
        bool IncludeSpouses = false;
        bool IncludeChildless = false;
        bool IncludeMarriageDate = false;
        bool SpouseLink = true;
        bool UseSpouseStyle = false;
        bool NonPrimaryParents = true;
        bool OnChartLinks = true;
        bool UseChartColors = false;
        bool OpenCollapsed = true;
        // The flag filter: include is the list position ("0" Exclude, "1" Include).
        FlagChoice Filter;
        std::string FlagInclude = "1";
        std::string FlagValues;
        FlagChoice AccentFlag;
        // At least AccentRows rows; stored accents past them are kept.
        std::vector<Accent> Accents = std::vector<Accent>(AccentRows);
        // DNA options; TestId is the chosen test's id.
        std::string DnaType = "Y-DNA";
        std::string TestId;
        std::string MarkerDisplay = "Alphabetic";
        bool IncludeEvents = true;
        bool IncludeResults = true;
        bool DeriveSignature = true;
    };

    explicit CChartDialogModel(const ItemDialogContext& context);

    // Fills the test list from the catalogue "dna-tests.xml" in folder (its Y-DNA tests by
    // short name) and chooses "FamilyTreeDNA 25"; a missing or malformed catalogue raises.
    void LoadDnaTests(const std::filesystem::path& folder);

    const Kind* ChartKind() const { return m_kind; }
    ChartState& Chart() { return m_chart; }
    const ChartState& Chart() const { return m_chart; }

    std::string Caption() const override;
    std::string HelpPage() const override;
    std::string Missing() const override;

    bool IsEnabled(Option option) const;
    bool ShowsBoxContent() const { return m_kind && m_kind->BoxContent; }
    bool ShowsBoxesTab() const { return m_kind && m_kind->BoxesTab; }
    bool ShowsDnaOptions() const { return m_kind && m_kind->DnaOptions; }
    bool DeriveSignatureEnabled() const { return m_chart.IncludeResults; }
    bool FilterChosen() const { return m_chart.Filter.Index != 0; }
    bool AccentChosen() const { return m_chart.AccentFlag.Index != 0; }
    bool AccentLabelEnabled(int32_t row) const;
    // The value characters shown under a flag list ("" without a project flag).
    std::string FlagValuesHint(const FlagChoice& choice) const;

    // The lists; each shows its entry equal to the value (ignoring case).
    static const std::vector<std::string>& List(const char* choices);
    static constexpr const char* GenerationsPerPageChoices =
        "4 generations||5 generations||6 generations";
    static constexpr const char* GenerationNumberChoices =
        "None||After name||After given||Before name";
    static constexpr const char* OptimizeChoices =
        "No optimization||Some optimization||More optimization";
    static constexpr const char* DirectionChoices = "Top to Bottom||Left to Right";
    static constexpr const char* DnaTypeChoices = "Y-DNA";
    static constexpr const char* MarkerChoices = "Alphabetic||Numeric";
    // "Unlimited", then "1 generation" to "25 generations".
    static const std::vector<std::string>& GenerationChoices();
    const std::vector<std::string>& DateFormats() const { return m_dateFormats; }
    // "<No Flag Filter>" or "<No Accent Flag>", then the project's flag labels.
    std::vector<std::string> FlagList(const char* none) const;
    const std::vector<DnaTest>& Tests() const { return m_tests; }
    // The row of the chosen test, -1 when the stored id is not in the catalogue.
    int32_t TestIndex() const;
    void ChooseTest(int32_t row);
    void ChooseFilterFlag(int32_t index) { ChooseFlag(m_chart.Filter, index); }
    void ChooseAccentFlag(int32_t index) { ChooseFlag(m_chart.AccentFlag, index); }

    // The member list of a DNA or multiple-relationship chart: the titles of the sub-item
    // copy's members (a bare ID with the person's name), which OK writes back; Cancel leaves
    // the item's own list alone.
    std::vector<std::string> MemberTitles() const;
    void DeleteMember(int32_t row);
    bool CanMoveMember(int32_t row, int32_t step) const;
    void MoveMember(int32_t row, int32_t step);
    // Add (no row needed) or Edit (the row) a member in its own editor, made by newMember for
    // "dna-member"; true when the editor answered OK and the list changed.
    bool AddOrEditMember(int32_t command, int32_t row, const modSubItems::SubItemMaker& newMember);

    // What the flag filter's values box and an accent's values box keep of typed text.
    static std::string FlagValuesOf(const std::string& typed);
    static std::string AccentValuesOf(const std::string& typed);
    // A whole number above 0 once rounded, as the ID and size boxes must hold.
    static bool IsPositiveNumber(const std::string& text);

protected:
    void SetupMode() override;
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    void SetPresets();
    // Why a member cannot be on the chart: not a descendant of the common ancestor; "" when
    // each may be or the dialog cannot tell.
    std::string NotDescendant() const;
    ChartState AssumedState() const;
    void LoadFlags(XmlNode item);
    void LoadDna(XmlNode item);
    void ChooseFlag(FlagChoice& choice, int32_t index) const;
    FlagChoice StoredFlag(XmlNode item, const char* element) const;
    void SaveChartOptions(XmlNode item) const;
    void SaveFlags(XmlNode item) const;

    const Kind* m_kind = nullptr;
    ChartState m_chart;
    std::vector<std::string> m_dateFormats;
    std::vector<ItemDialogContext::FlagField> m_flags;
    std::vector<DnaTest> m_tests;
    CWorkingSubItems m_members;
};
