/*
 * Holds, checks, loads and stores the options of a relationship chart. The constructor prepares
 * the date formats and the start values of a new item. LoadItem lays the stored elements over
 * those values, or over AssumedState for an existing item, and SaveItem writes the result back
 * under the same element names. Missing reports the first value that still has to be entered.
 */
#include "ui/dialogs/charts/CChartRelationshipDialogModel.h"

#include "ui/model/DialogControls.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

CChartRelationshipDialogModel::CChartRelationshipDialogModel(const ItemDialogContext& context)
    : CChartItemDialogModel(context) {
    if (context.DateFormats)
        m_dateFormats = SplitChoices(context.DateFormats());
    // Keeps at least one entry, so front() below is valid even without a DateFormats callback; the
    // chosen format is then the empty text.
    if (m_dateFormats.empty())
        m_dateFormats.emplace_back();
    const bool preferred = std::find(m_dateFormats.begin(), m_dateFormats.end(),
                                     PreferredDateFormat) != m_dateFormats.end();
    // Matters for a new item only: LoadItem replaces the whole state of a stored one, including
    // this format.
    m_chart.DateFormat = preferred ? PreferredDateFormat : m_dateFormats.front();
}

bool CChartRelationshipDialogModel::NumberAbove(const std::string& text, long long min) {
    long long value = 0;
    // from_chars accepts no leading blank or plus sign and stops at the first character that isn't
    // a digit, so "12a" fails the end check. Digits too long for long long give an error, and
    // "2147483648" parses but exceeds the 32-bit limit. The minimum is exclusive: with min 10,
    // "10" fails and "11" passes.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() &&
           value <= std::numeric_limits<int32_t>::max() && value > min;
}

std::string CChartRelationshipDialogModel::Missing() const {
    // The frame's own message comes first, then the IDs, then the sizes; one message is returned
    // at a time.
    if (std::string missing = CItemDialogModel::Missing(); !missing.empty())
        return missing;
    if (!NumberAbove(m_chart.Person1, 0) || !NumberAbove(m_chart.Person2, 0))
        return "Enter the TMG IDs of person 1 and person 2 (numbers above 0).";
    if (!NumberAbove(m_chart.Box.Width, 10) || !NumberAbove(m_chart.Box.Height, 10))
        return "Enter a box width and height above 10.";
    return {};
}

bool CChartRelationshipDialogModel::FindPerson(bool first) {
    // A missing search callback counts as 0, the same as no person chosen, and the ID already
    // entered stays.
    const int32_t id = Context().SearchByName ? Context().SearchByName() : 0;
    if (id <= 0)
        return false;
    (first ? m_chart.Person1 : m_chart.Person2) = std::to_string(id);
    return true;
}

// A new item keeps the start values. A stored one shows what the chart maker reads: its
// values, and for a value it lacks what the maker assumes (AssumedState); a list value the
// list does not offer is kept as stored.
void CChartRelationshipDialogModel::LoadItem(XmlNode item) {
    ChartState& c = m_chart;
    FrameState& frame = Frame();
    if (!IsNew()) {
        // Must come before the reads below, because each passes the current value as the fallback
        // for an element the item lacks. Enabled lives in the frame, outside ChartState, so it is
        // reset separately.
        c = AssumedState();
        frame.Enabled = false;
    }
    // The chart maker ticks a box only for "1".
    auto check = [&item](const char* name, bool& value) {
        // An absent element leaves the value as it was; any stored text but "1", such as "true",
        // clears it.
        value = Text(item, name, value ? "1" : "0") == "1";
    };
    frame.Title = Text(item, "title");
    check("enabled", frame.Enabled);
    frame.ItemClass =
        ListValue(SplitChoices(ItemClassChoices), Text(item, "item-class", frame.ItemClass));
    frame.Url = Text(item, "url", frame.Url);
    LoadMenu(item);
    LoadImage(item);
    check("show-title", c.ShowTitle);
    // Read without ListValue because alignment is free text, so "center" keeps its letter case.
    c.Align = Text(item, "align", c.Align);
    c.Clear = ListValue(SplitChoices(ClearChoices), Text(item, "clear", c.Clear));
    check("pecl", c.ShowInChartList);
    c.Person1 = Text(item, "p1", c.Person1);
    c.Person2 = Text(item, "p2", c.Person2);
    c.NameOption = ListValue(SplitChoices(NameChoices), Text(item, "name-option", c.NameOption));
    c.LifespanOption = ListValue(SplitChoices(LifespanOptionChoices),
                                 Text(item, "box-lifespan-option", c.LifespanOption));
    c.LifespanFormat = ListValue(SplitChoices(LifespanFormatChoices),
                                 Text(item, "box-lifespan-format", c.LifespanFormat));
    c.DateFormat = Text(item, "box-date-format", c.DateFormat);
    c.Box.Load(item, "box");
    c.LegendPosition =
        ListValue(SplitChoices(LegendChoices), Text(item, "legend-position", c.LegendPosition));
    check("include-spouses", c.IncludeSpouses);
}

// What the chart maker assumes for a setting a stored item lacks: spouses, the title and the
// chart list shown, full names without lifespans, no legend, no sizes.
CChartRelationshipDialogModel::ChartState CChartRelationshipDialogModel::AssumedState() {
    // Fields not set here keep their initial values: title, chart list and spouses on, and the
    // first lifespan format. Align needs clearing because the ChartState constructor sets
    // "Center".
    ChartState c;
    c.Align = "";
    c.Clear = "None";
    c.NameOption = "Full Name";
    c.LifespanOption = "No lifespan in box";
    c.DateFormat = "";
    // "0" fails the above-10 rule in Missing, so a stored item without sizes needs them entered.
    c.Box = {"0", "0"};
    c.LegendPosition = "None";
    return c;
}

// Element names must match those in LoadItem; a name changed on one side only makes the value fall
// back to its assumed one on the next load.
void CChartRelationshipDialogModel::SaveItem(XmlNode item) const {
    const ChartState& c = m_chart;
    SaveFrame(item, c);
    AddElement(item, "p1", c.Person1);
    AddElement(item, "p2", c.Person2);
    AddElement(item, "name-option", c.NameOption);
    AddElement(item, "box-lifespan-option", c.LifespanOption);
    AddElement(item, "box-lifespan-format", c.LifespanFormat);
    AddElement(item, "box-date-format", c.DateFormat);
    c.Box.Save(item, "box");
    AddElement(item, "legend-position", c.LegendPosition);
    AddElement(item, "include-spouses", c.IncludeSpouses ? "1" : "0");
    // SaveFrame doesn't write the page properties, so they are stored here.
    PageProperties().Save(item);
}
