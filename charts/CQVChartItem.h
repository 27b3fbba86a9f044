#pragma once

#include "foundation/HtmlLinks.h"
#include "platform/script/IScriptObject.h"
#include "platform/xbase/DbfField.h"
#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <string>
#include <string_view>

// The settings of one chart while it is made: what the chart item of the site file says, what
// the site's chart styles and "Chart Strings" add, and values derived from them. Chart options
// fill it (ChartOptions::Chart_SetOptions); it is also the "Chart" object of the page scripts
// of a chart page, so its members are read and written by name there.
class CQVChartItem : public IScriptObject {
public:
    XmlNode UserItem;
    // The chart title; stored with every double quote as "&quot;".
    const std::string& Title() const { return m_title; }
    void SetTitle(std::string_view title);
    std::string Description;
    // The base name of the chart's page file.
    std::string ChartFile;
    // "id", "lp", "bp", "ip", "rc", "tl", "mr", "dna" or "vc".
    std::string ChartType;

    int32_t BoxWidth = 0;
    int32_t BoxHeight = 0;
    int32_t ConnectorWidth = 0;
    int32_t ConnectorOffset = 0;
    int32_t RowLeading = 0;
    std::string BoxDateFormat;
    std::string TipDateFormat;
    // 0 no lifespan in box, 1 on the subject line, 2 on a second line, 3 dates on separate lines.
    int32_t BoxLifespanOption = 0;
    // 0 "bbb date, ddd date", 1 "(date - date)", 2 "(date-date)".
    int32_t BoxLifespanFormat = 0;
    // 0 full name, 1 name with middle initials, 2 surname only.
    int32_t NameOption = 0;
    // Generations to show; 0 unlimited.
    int32_t Generations = 0;
    // 4, 5 or 6 generations on one page of a paged pedigree.
    int32_t GenerationsPerPage = 0;
    // 0 none, 1 after the name, 2 after the given names, 3 before the name.
    int32_t GenerationPosition = 0;
    int32_t GenerationOffset = 0;
    // Renderers look for "Top" and "Bottom" in them (any case); one value can ask for both.
    std::string LegendPosition;
    std::string AccentPosition;
    bool IncludeSpouses = false;
    bool ChildlessSpouses = false;
    bool MarriageDate = false;
    bool UseSpouseStyle = false;
    bool SpouseLink = false;
    bool SuppressDuplicates = false;
    bool ContinueExcludedLines = false;
    int16_t OptimizeSpace = 0;
    // Listed in the chart membership of person entries.
    bool ShowInPECL = false;
    // The person-table field of the chart's filter flag and of its accent flag; invalid when
    // the chart names none.
    DbfField FlagFieldF4;
    DbfField AccentFlagF4;

    int32_t BoxBorderWidth = 0;
    int32_t BoxPadding = 0;
    // What one side of a box adds to BoxWidth and BoxHeight: padding plus border.
    int32_t BoxExtra = 0;
    std::string LegendTitle;
    std::string DescSubject;
    std::string DescFemale;
    std::string DescMale;
    std::string DescUnknown;
    std::string DescSpouse;
    std::string DescDuplicate;
    std::string DescCount;

    // 1 for the first chart registered in the build.
    int32_t Number = 0;
    // The person number of the subject (linked and paged pedigrees); 0 otherwise.
    int32_t SubjectID = 0;
    // Written as several numbered pages (paged pedigree).
    bool SubCharts = false;
    std::string Data;
    // Free text for page scripts.
    std::string IconInfo;
    // The link settings HRef uses.
    LinkSettings Links;

    // The chart's address: the chart file with the subject's anchor "a0", or the first page
    // ("-0") of a chart of several pages.
    std::string HRef() const;

    // The list readers: the 0-based place of text in the list of choices (any letter case),
    // 0 when it is none of them.
    void BoxLifespanOptionFromString(std::string_view text);
    void BoxLifespanFormatFromString(std::string_view text);
    void NameOptionFromString(std::string_view text);
    void GenerationPositionFromString(std::string_view text);
    void OptimizeSpaceFromString(std::string_view text);
    // 4, 5 or 6; 4 for any other text.
    void GenerationsPerPageFromString(std::string_view text);
    // "Unlimited" is 0; text starting with a number (before a blank) is that number; any
    // other text leaves Generations as it was.
    void GenerationsFromString(std::string_view text);

    std::string TypeName() const override { return "CQVChartItem"; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    // Page scripts write the public members; those the chart code alone sets stay read-only.
    void SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) override;
    bool HasMember(std::string_view name) const override;

private:
    std::string m_title;
};
