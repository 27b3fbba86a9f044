/*
 * Keeps the editable state of a chart between two persons and moves it between the item's XML and
 * the dialog. The constructor settles a start date format; the base class's SetItem then calls
 * LoadItem, which lays the stored values over the start values. FindPerson can fill in either
 * person, and CanOK holds the dialog back until the persons and box sizes are usable numbers. On
 * OK the base removes the elements named by OwnElements and calls SaveItem, so those two sets of
 * names have to stay in step.
 */
#include "ui/dialogs/model/CChartRelationshipDialogModel.h"

#include "ui/model/DialogControls.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace {

// The offered entry in the list's own letter case; any other stored text as it was.
std::string ListValue(const char* choices, const std::string& stored) {
    const std::vector<std::string> entries = CItemDialogModel::SplitChoices(choices);
    const int32_t index = DialogControls::FindExact(entries, stored);
    return index >= 0 ? entries[static_cast<std::size_t>(index)] : stored;
}

} // namespace

// The date format is settled here, before any item is set, so LoadItem can use it as the fallback
// for an item without "box-date-format".
CChartRelationshipDialogModel::CChartRelationshipDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context) {
    if (context.DateFormats)
        m_dateFormats = SplitChoices(context.DateFormats());
    // Without a date format callback the list gets one empty entry, which keeps the front() below
    // valid.
    if (m_dateFormats.empty())
        m_dateFormats.emplace_back();
    const bool preferred = std::find(m_dateFormats.begin(), m_dateFormats.end(),
                                     PreferredDateFormat) != m_dateFormats.end();
    m_chart.DateFormat = preferred ? PreferredDateFormat : m_dateFormats.front();
}

// True only when the whole text is a decimal number above min that fits an int32_t. With min 10,
// "10" fails and "11" passes; "12px" fails because parsing stops before the end, and " 12" or
// "+12" fails because from_chars takes neither leading blanks nor a plus sign.
bool CChartRelationshipDialogModel::NumberAbove(const std::string& text, long long min) {
    long long value = 0;
    // Parsing into a long long lets a number such as 3000000000 be read first and then refused by
    // the int32_t limit.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() &&
           value <= std::numeric_limits<int32_t>::max() && value > min;
}

// Adds to the base check on title and file name: both person numbers must be at least 1 and both
// box sizes at least 11.
bool CChartRelationshipDialogModel::CanOK() const {
    return CItemDialogModel::CanOK() && NumberAbove(m_chart.Person1, 0) &&
           NumberAbove(m_chart.Person2, 0) && NumberAbove(m_chart.BoxWidth, 10) &&
           NumberAbove(m_chart.BoxHeight, 10);
}

// Writes the found number into Person1 or Person2 as text. Without a search callback, or when it
// answers 0 or less, the state is left alone and the result is false.
bool CChartRelationshipDialogModel::FindPerson(bool first) {
    const int32_t id = Context().SearchByName ? Context().SearchByName() : 0;
    if (id <= 0)
        return false;
    (first ? m_chart.Person1 : m_chart.Person2) = std::to_string(id);
    return true;
}

// Every stored value loads, also for an item whose title is empty; a missing value keeps the
// start value, except that an existing item without "align" shows "Left".
void CChartRelationshipDialogModel::LoadItem(XmlNode item) {
    ChartState& c = m_chart;
    FrameState& frame = Frame();
    frame.Title = Text(item, "title");
    // Any text except "0" counts as checked; a missing element falls back to the current state.
    frame.Enabled = Text(item, "enabled", frame.Enabled ? "1" : "0") != "0";
    frame.ItemClass = ListValue(ItemClassChoices, Text(item, "item-class", frame.ItemClass));
    frame.Url = FileNameOf(Text(item, "url", frame.Url));
    // With an empty fallback, an item without "menu" keeps the entry that SetItem chose for its
    // nesting level.
    LoadMenu(item, "");
    LoadImage(item);
    c.ShowTitle = Text(item, "show-title", c.ShowTitle ? "1" : "0") != "0";
    if (Has(item, "align") || !frame.Title.empty())
        c.Align = Text(item, "align", "Left");
    c.Clear = ListValue(ClearChoices, Text(item, "clear", c.Clear));
    c.ShowInChartList = Text(item, "pecl", c.ShowInChartList ? "1" : "0") != "0";
    c.Person1 = Text(item, "p1", c.Person1);
    c.Person2 = Text(item, "p2", c.Person2);
    c.NameOption = ListValue(NameChoices, Text(item, "name-option", c.NameOption));
    c.LifespanOption =
        ListValue(LifespanOptionChoices, Text(item, "box-lifespan-option", c.LifespanOption));
    c.LifespanFormat =
        ListValue(LifespanFormatChoices, Text(item, "box-lifespan-format", c.LifespanFormat));
    // Taken as stored rather than through ListValue, so the letter case of the format is not
    // altered.
    c.DateFormat = Text(item, "box-date-format", c.DateFormat);
    c.BoxWidth = Text(item, "box-width", c.BoxWidth);
    c.BoxHeight = Text(item, "box-height", c.BoxHeight);
    c.LegendPosition = ListValue(LegendChoices, Text(item, "legend-position", c.LegendPosition));
    c.IncludeSpouses = Text(item, "include-spouses", c.IncludeSpouses ? "1" : "0") != "0";
}

// A name added to SaveItem belongs here too; otherwise the old element survives the removal in OK
// and stands beside the new one.
std::vector<std::string> CChartRelationshipDialogModel::OwnElements() const {
    return {"title",
            "enabled",
            "item-class",
            "url",
            "menu",
            "image",
            "show-title",
            "align",
            "clear",
            "pecl",
            "p1",
            "p2",
            "name-option",
            "box-lifespan-option",
            "box-lifespan-format",
            "box-date-format",
            "box-width",
            "box-height",
            "legend-position",
            "include-spouses"};
}

// Relies on OK having removed the earlier elements, because it adds each one without looking for
// an existing one.
void CChartRelationshipDialogModel::SaveItem(XmlNode item) const {
    const ChartState& c = m_chart;
    const FrameState& frame = Frame();
    auto check = [](bool value) { return std::string(value ? "1" : "0"); };
    AddElement(item, "title", frame.Title);
    AddElement(item, "enabled", check(frame.Enabled));
    AddElement(item, "item-class", frame.ItemClass);
    AddElement(item, "url", frame.Url);
    AddElement(item, "menu", frame.Menu);
    AddElement(item, "image", frame.Image);
    AddElement(item, "show-title", check(c.ShowTitle));
    AddElement(item, "align", c.Align);
    AddElement(item, "clear", c.Clear);
    AddElement(item, "pecl", check(c.ShowInChartList));
    AddElement(item, "p1", c.Person1);
    AddElement(item, "p2", c.Person2);
    AddElement(item, "name-option", c.NameOption);
    AddElement(item, "box-lifespan-option", c.LifespanOption);
    AddElement(item, "box-lifespan-format", c.LifespanFormat);
    AddElement(item, "box-date-format", c.DateFormat);
    AddElement(item, "box-width", c.BoxWidth);
    AddElement(item, "box-height", c.BoxHeight);
    AddElement(item, "legend-position", c.LegendPosition);
    AddElement(item, "include-spouses", check(c.IncludeSpouses));
    // The base loads the page properties itself but does not save them, so this call is what
    // writes them back.
    PageProperties().Save(item);
}
