#pragma once

#include "foundation/CSetLong.h"
#include "narrative/ITagGroupServices.h"
#include "platform/xml/XmlNode.h"
#include "tmg/CTMGTag.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CQVDFile;
class CStringBuilder;
class CTMGPersonLoader;
class CTMGTagTypes;

// What a tag group needs of the build besides its item: the site document (for the choices
// of "Places.Place Format"), the user's tag types (for the tag filter), the sentence
// formatter (block panels) and where to report settings it cannot use.
struct TagGroupContext {
    const CQVDFile* Sdf = nullptr;
    const CTMGTagTypes* TagTypes = nullptr;
    ITagSentenceFormatter* Formatter = nullptr;
    TagGroupReport Report;
};

// One "Tag Group" item of "Person Entry.Sections" for the length of a build: its settings,
// read once, decide for each person which of the person's tags belong to the group and how
// the person-page writer lays them out (in the body text, or in a narrative, list, table or
// block panel beside it, or not at all).
//
// A setting that is empty, not a number or not one of its choices is reported through the
// context's Report and replaced by its default, so a bad item never stops a build.
class CQVTagGroup {
public:
    enum GroupType : int32_t {
        Body = 0,
        NarrativePanel = 1,
        ListPanel = 2,
        TablePanel = 3,
        BlockPanel = 4,
        NoOutput = 5
    };
    static constexpr const char* GroupTypeChoices =
        "Body||Narrative Panel||List Panel||Table Panel||Block Panel||No Output";
    static constexpr int32_t MaxColumns = 3;
    // The word each group type is known by on the page, by type; a group not written has none.
    static constexpr std::array<const char*, NoOutput + 1> ClassWords = {
        "body", "narrative", "list", "table", "block", ""};

    // The flag filter is the object that tests the item's flag settings; without one an item
    // that asks for a flag test selects nothing (and says so).
    explicit CQVTagGroup(std::unique_ptr<ITagGroupFlagFilter> flagFilter = nullptr);

    // Reads every setting of the item and builds the derived texts. outputFormat is the
    // person-entry format's output code: 0 HTML, anything else plain text. Set
    // SitePlaceFormat and SitePlaceStyle before.
    void Load(XmlNode item, CTMGPersonLoader* persons, int16_t outputFormat,
              const TagGroupContext& context);

    // ---- per person
    // Chooses the group's tags among the first count entries of order (indexes into tags);
    // marks the chosen tags' exclusions. Returns the number chosen.
    int32_t SelectEvents(std::span<CTMGTag> tags, std::span<const int32_t> order, int32_t count);
    void SortByTagGroup(std::span<const CTMGTag> tags);
    void FindDecadeRange(std::span<const CTMGTag> tags, const CTMGPersonLoader& persons);
    // Indexes into the person's tag list of the chosen tags, in output order.
    const CSetLong& Events() const { return m_selection; }

    // ---- block panels (nothing for other types)
    // A block panel's cells start empty for the person (the other kinds keep none).
    void BeginPanel(int32_t personNumber);
    void EndPanel(CStringBuilder& builder);
    // defaultCell is the tag's position in the selection.
    void AddBlockCell(CTMGTag& tag, int32_t defaultCell);
    int32_t CellIndex(const CTMGTag& tag, int32_t defaultCell);
    void ResetCells(int32_t personNumber);
    void InitCells(int32_t personNumber);
    void InitDecadeCells(int32_t personNumber);
    std::string WriteCells() const;
    void WriteBlockTag(CStringBuilder& builder, const std::string& cells) const;

    // ---- cells of list and table panels
    static std::string CellContentChoices();
    // The column's cell template with the sentence token replaced by sentence.
    std::string CellText(int32_t column, const std::string& sentence) const;
    std::string WrapCell(int32_t column, const std::string& text) const;
    std::string WrapRow(const std::string& cells) const;

    // ---- styles
    // The group's CSS rule ("" when none: only block panels with cell sizes have one).
    const std::string& GetStyles() const { return m_styles; }
    std::string Style() const;

    // ---- state
    int32_t TagGroupType() const { return m_type; }
    bool IsBody() const { return m_type == Body; }
    bool AddExhibits() const { return m_addExhibits; }
    void SetAddExhibits(bool on) { m_addExhibits = on; }
    int32_t DecadeLow() const { return m_decadeLow; }
    int32_t DecadeHigh() const { return m_decadeHigh; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    bool NewParagraph() const { return m_newParagraph; }
    void SetNewParagraph(bool on) { m_newParagraph = on; }
    const std::string& ParagraphIndent() const { return m_paragraphIndent; }
    void SetParagraphIndent(const std::string& text) { m_paragraphIndent = text; }
    const std::string& ParagraphTwoIndent() const { return m_paragraphTwoIndent; }
    void SetParagraphTwoIndent(const std::string& text) { m_paragraphTwoIndent = text; }
    int16_t SitePlaceFormat() const { return m_sitePlaceFormat; }
    void SetSitePlaceFormat(int16_t format) { m_sitePlaceFormat = format; }
    void SetSitePlaceStyle(bool on) { m_sitePlaceStyle = on; }
    int16_t PlaceFormat() const { return m_placeFormat; }
    bool UsePlaceStyle() const { return m_usePlaceStyle; }
    bool RemoveWhiteSpace() const { return m_removeWhiteSpace; }
    int32_t Columns() const { return m_columns; }
    const std::string& ListTemplate() const { return m_headingRow; }
    // The column headings of the heading row, one per column ("" kept, so columns stay
    // aligned); none when the group has no heading row.
    const std::vector<std::string>& Headings() const { return m_headings; }
    int32_t ListOutputType() const { return m_listOutputType; }
    const std::string& ID() const { return m_id; }
    bool ShowTitle() const { return m_showTitle; }
    const std::string& Title() const { return m_title; }
    const std::string& PanelAttributes() const { return m_panelAttributes; }

private:
    struct Column {
        std::string Template;
        std::string Prefix;
        std::string Suffix;
    };

    std::string Describe() const;
    void Report(int32_t level, const std::string& text) const;
    std::string Text(const char* name, const char* fallback) const;
    int32_t ReadNumber(const char* name, int32_t fallback) const;
    int32_t ReadChoice(const char* name, const char* choices, int32_t fallback) const;
    void ReadFilters(CTMGPersonLoader* persons);
    void ReadPlaceSettings();
    void BuildCellTemplates();
    void BuildPanelAttributes();
    void BuildStyles();
    std::string SizeRule(const char* property, const char* element) const;
    std::string ColumnClass(const std::string& setting, int32_t number) const;
    static std::string ContentToTemplate(const std::string& choice);
    static std::string ContentToken(const std::string& part);
    bool Passes(const CTMGTag& tag) const;
    std::string FormatTag(CTMGTag& tag, int32_t addCitations, int32_t addExhibits) const;
    void EnsureCells(std::size_t count);
    void ExtendDecadeRange(int32_t decade);

    XmlNode m_item;
    TagGroupContext m_context;
    std::unique_ptr<ITagGroupFlagFilter> m_flagFilter;
    bool m_hasFlagFilter = false;
    bool m_flagFilterFailed = false;
    CTMGPersonLoader* m_persons = nullptr;
    int16_t m_outputFormat = 0;

    int32_t m_type = Body;
    bool m_addExhibits = false;
    int32_t m_decadeLow = 9990;
    int32_t m_decadeHigh = 0;
    int32_t m_listOutputType = 0;
    CSetLong m_eventTypes;
    bool m_allTypes = true;
    CSetLong m_selection;
    bool m_primaryTest = false;
    bool m_primaryWanted = false;
    bool m_witnessTest = false;
    bool m_witnessWanted = false;
    bool m_virtualTest = false;
    bool m_virtualWanted = false;
    bool m_enabled = false;
    bool m_excludeBody = false;
    bool m_excludePanel = false;
    std::string m_id;
    std::string m_title;
    bool m_showTitle = false;
    int32_t m_minTags = 1;
    int32_t m_maxTags = 99999;
    bool m_newParagraph = false;
    std::string m_paragraphIndent;
    std::string m_paragraphTwoIndent;
    int16_t m_sitePlaceFormat = 0;
    bool m_sitePlaceStyle = false;
    int16_t m_placeFormat = 0;
    bool m_usePlaceStyle = false;
    std::string m_alignment = "inline";
    std::string m_clear = "none";
    std::string m_class;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::string m_panelAttributes;
    std::string m_sentenceToken;
    bool m_removeWhiteSpace = true;
    bool m_addBirthDeath = false;
    std::string m_styles;
    std::array<Column, MaxColumns> m_cells;
    int32_t m_columns = 0;
    std::string m_headingRow;
    std::vector<std::string> m_headings;
    CTMGTag m_scratchTag;
    std::string m_cellHeadingTemplate;
    std::string m_emptyCellHeadingTemplate;
    std::string m_lastDate;
    int32_t m_cellCounter = -1;
    int32_t m_spreadBy = 0;
    int32_t m_citationsFlag = 1;
    int32_t m_exhibitsFlag = 2;
    std::vector<std::string> m_cellTexts;
    std::vector<bool> m_cellStarted;
    int32_t m_cellCount = 0;
    bool m_sortByGroup = false;
};
