/*
 * Turns one chart's settings element into a filled chart item and sets up the chart build's shared
 * state to match. General settings come first, then those of the chart's type, which replace some
 * of the general ones, and last the copies the build keeps, so that these show the final values.
 * The item is registered part-way through, which gives it its number. A malformed number or a flag
 * label without a person-table field throws out of the whole routine, and what was set up to then
 * stays set.
 */
#include "charts/ChartOptions.h"

#include "charts/CQVAccentClass.h"
#include "charts/CQVChartBuild.h"
#include "charts/CQVChartItem.h"
#include "foundation/CStrings.h"
#include "foundation/SettingsNumber.h"
#include "foundation/XML_Utilities.h"
#include "narrative/FlagLabels.h"
#include "pages/IBuildContext.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGPersonLoader.h"

#include <optional>

namespace {

constexpr const char* Source = "Chart_SetOptions";

std::string Text(XmlNode element, std::string_view name, std::string_view fallback = "") {
    return XML_Utilities::XML_GetText(element, name, fallback);
}

bool IsOne(XmlNode element, std::string_view name, std::string_view fallback = "") {
    return Text(element, name, fallback) == "1";
}

// A whole number as the settings hold it; anything else (the empty text too) is a type
// mismatch, which ends the chart.
int32_t Number(const std::string& text) {
    const std::optional<int32_t> number = SettingsNumber::ParseLong(text);
    if (!number)
        throw QVError(13, "Type mismatch", Source);
    return *number;
}

// Pixel sizes the user may leave empty: an empty value is 0.
int32_t Pixels(XmlNode element, std::string_view name) {
    // The zero in front turns "" into "0" and leaves the value of "120" unchanged. A minus sign
    // would end up inside the text, as in "0-5", which is no whole number, so sizes cannot be
    // negative.
    return Number("0" + Text(element, name));
}

// A box style's pixels: a site may give the value with its unit ("2px") or not at all, and a
// chart must not fail for that.
int32_t StyleNumber(const CQVDFile& site, const std::string& key) {
    return CStrings().LeadingInteger(CStrings::Trim(site.SystemStyleValue(key)));
}

// The person-table field that a flag label names; error -1 when the table has none.
DbfField FlagField(const CQVChartBuild& charts, const CQVChartItem& item, const std::string& label,
                   const std::string& purpose, std::string& fieldName) {
    CTMGDB& db = *charts.Svc().Context.DB;
    // Set before the lookup, because the error text below names the field and SetFlags passes the
    // same name on to the filter.
    fieldName = FlagLabels::Flag_ConvertLabelToField(db, label, true);
    DbfField field = db.GetFieldIfExists(charts.Svc().Context.Persons->TableAlias() + fieldName);
    if (!field.IsValid())
        throw QVError(-1,
                      "Flag '" + fieldName + "' not found for " + purpose + " in chart '" +
                          item.Title() + "'.",
                      Source);
    return field;
}

void SetFlags(CQVChartBuild& charts, CQVChartItem& item, XmlNode element) {
    std::string fieldName;
    const std::string flagLabel = Text(element, "flag-label");
    item.FlagFieldF4 = DbfField();
    if (!flagLabel.empty()) {
        // Resolved first, so that a label without a field throws before the shared filter is
        // changed.
        item.FlagFieldF4 = FlagField(charts, item, flagLabel, "Flag Filter", fieldName);
        charts.FlagFilter.SetFilter(fieldName, IsOne(element, "flag-include"),
                                    Text(element, "flag-values"));
    }
    const std::string accentLabel = Text(element, "accent-flag");
    item.AccentFlagF4 = DbfField();
    if (!accentLabel.empty())
        item.AccentFlagF4 = FlagField(charts, item, accentLabel, "Accent Flag", fieldName);
}

// Runs after the general settings and relies on them: it reads IncludeSpouses and BoxDateFormat
// from the item and overwrites captions and switches already set there.
void SetTypeSettings(const CQVDFile& site, CQVChartItem& item, XmlNode element) {
    const std::string& type = item.ChartType;
    if (type == "id") {
        // Without spouses the childless switch is not read and keeps the false it was given
        // earlier, whatever the element says.
        if (item.IncludeSpouses) {
            item.ChildlessSpouses = IsOne(element, "include-childless");
            item.MarriageDate = IsOne(element, "include-marriage-date");
            item.UseSpouseStyle = IsOne(element, "use-spouse-style");
        }
        item.OptimizeSpaceFromString(Text(element, "optimize-space"));
        item.DescFemale = site.Item("Chart Strings.Daughter");
        item.DescMale = site.Item("Chart Strings.Son");
    } else if (type == "bp" || type == "lp" || type == "ip") {
        if (type == "bp") {
            item.GenerationsPerPageFromString(Text(element, "generations-per-page"));
            // Overrides the "suppress-duplicates" setting for this type alone; "lp" and "ip" keep
            // what the user chose.
            item.SuppressDuplicates = false;
        }
        item.DescFemale = site.Item("Chart Strings.Mother");
        item.DescMale = site.Item("Chart Strings.Father");
    } else if (type == "rc") {
        // Read a second time because the default differs: a missing setting means no spouses in
        // general, but spouses included for this type.
        item.IncludeSpouses = IsOne(element, "include-spouses", "1");
        item.UseSpouseStyle = false;
    } else if (type == "tl") {
        // Replaces the "tip-date-format" setting, so box and tip dates share one template once the
        // formatters are compiled.
        item.TipDateFormat = item.BoxDateFormat;
    } else if (type == "mr" || type == "dna") {
        item.OptimizeSpaceFromString(Text(element, "optimize-space"));
    }
}

// The two formatters belong to the chart build, not to the item, so each call replaces what an
// earlier chart left in them. Only the box formatter follows the item's lifespan settings; the tip
// formatter has fixed ones and takes just its template from the item.
void SetDateFormatters(CQVChartBuild& charts, const CQVChartItem& item) {
    CTMGDate& box = *charts.ChartBoxDate;
    box.SetLifespanOption(item.BoxLifespanOption);
    box.SetLifespanFormat(item.BoxLifespanFormat);
    box.CompileDateTemplate(item.BoxDateFormat);
    CTMGDate& tip = *charts.ChartTipDate;
    tip.SetLifespanOption(1);
    tip.SetLifespanFormat(0);
    tip.CompileDateTemplate(item.TipDateFormat);
}

} // namespace

namespace ChartOptions {

void Chart_SetOptions(CQVChartBuild& charts, const std::shared_ptr<CQVChartItem>& item,
                      const std::string& typeCode, XmlNode element) {
    const CQVDFile& site = charts.Build().Site();
    CQVChartItem& c = *item;
    c.UserItem = element;
    c.SubCharts = false;
    // Set ahead of the flags and accents, whose error messages quote the title.
    c.SetTitle(Text(element, "title"));
    const int32_t borderWidth = StyleNumber(site, "cbp.border-width");
    const int32_t padding = StyleNumber(site, "cbp.padding");
    c.BoxBorderWidth = borderWidth;
    c.BoxDateFormat = Text(element, "box-date-format");
    // The space between a box's edge and its content on one side: padding 4 and border 1 give 5.
    c.BoxExtra = padding + borderWidth;
    c.BoxHeight = Pixels(element, "box-height");
    c.BoxLifespanFormatFromString(Text(element, "box-lifespan-format"));
    c.BoxLifespanOptionFromString(Text(element, "box-lifespan-option"));
    c.BoxPadding = padding;
    c.BoxWidth = Pixels(element, "box-width");

    // A content item's chart lives on the page that holds it.
    const bool pageItem = Text(element, "item-class", "Page Item") == "Page Item";
    c.ChartFile = Text(pageItem ? element : element.Parent(), "url");

    c.ChartType = typeCode;
    c.ChildlessSpouses = false;
    c.ConnectorWidth = Pixels(element, "connector-width");
    c.ConnectorOffset = Pixels(element, "connector-offset");
    c.ContinueExcludedLines = IsOne(element, "continue-excluded");
    c.DescCount = site.Item("Chart Strings.Count");
    c.DescDuplicate = site.Item("Chart Strings.Duplicate Box");
    // These two captions are defaults; the settings by type replace them with daughter and son, or
    // mother and father, for some charts.
    c.DescFemale = site.Item("Chart Strings.Female Box");
    c.DescMale = site.Item("Chart Strings.Male Box");
    const std::string description = XML_Utilities::XML_GetMultilineText(element, "description", "");
    // The formatter is an optional callback; when none is set the description goes in as written.
    c.Description =
        charts.Svc().FormatUserText ? charts.Svc().FormatUserText(description) : description;
    c.DescSpouse = site.Item("Chart Strings.Spouse Box");
    c.DescSubject = site.Item("Chart Strings.Subject Box");
    c.DescUnknown = site.Item("Chart Strings.Unknown Gender Box");

    SetFlags(charts, c, element);
    // Accents past what a chart holds are left out of it; the log says which, once per chart.
    CQVAccentClass().Load(element, [&charts, &c](const std::string& text) {
        charts.Build().SubComponent_Error(1, "Chart \"" + c.Title() + "\": " + text);
    });

    c.GenerationsFromString(Text(element, "generations"));
    c.GenerationPositionFromString(Text(element, "generation-position"));
    // Goes to Number as it stands, without the zero that Pixels adds, so a minus sign stays in
    // front.
    c.GenerationOffset = Number(Text(element, "generation-offset", "0"));
    c.IncludeSpouses = IsOne(element, "include-spouses");
    c.LegendPosition = Text(element, "legend-position");
    c.LegendTitle = site.Item("Chart Strings.Legend Title");
    c.AccentPosition = Text(element, "accent-position");
    c.NameOptionFromString(Text(element, "name-option"));

    // The table gets the shared pointer while the item is still incomplete: the settings below are
    // filled in afterwards, so registration cannot depend on them.
    c.Number = charts.Table.RegisterChart(item);
    charts.ChartNumber = c.Number;

    // The default for types that do not read "optimize-space"; it has to come before the settings
    // by type, which would otherwise be wiped out.
    c.OptimizeSpace = 0;
    c.SpouseLink = IsOne(element, "spouse-link", "1");
    c.RowLeading = Number(Text(element, "row-leading", "15"));
    c.SuppressDuplicates = IsOne(element, "suppress-duplicates");
    c.TipDateFormat = Text(element, "tip-date-format");
    c.ShowInPECL = IsOne(element, "pecl", "1");

    SetTypeSettings(site, c, element);

    // Copied only now, since the settings by type may have switched suppression off.
    charts.ChartSuppressDuplicates = c.SuppressDuplicates;
    SetDateFormatters(charts, c);
    // One more than the number of generations asked for, so 4 gives 5. A setting of 0 gives 501
    // rather than 1, which lets a chart without a number run on for many generations.
    charts.ChartGenerationLimit = c.Generations == 0 ? 501 : c.Generations + 1;
    charts.ChartContinueExcluded = c.ContinueExcludedLines;
    c.Links = charts.Svc().Links;
}

} // namespace ChartOptions
