/*
 * Holds the state of the timeline chart dialog between an XML item and the widgets. LoadItem fills
 * the frame values, the chart's options and the entry list from the item; the dialog then edits
 * them in memory through Chart() and the entry methods, and SaveItem writes them back as child
 * elements. Missing decides whether the state may be accepted. The selected row is part of the
 * same state: replacing and deleting act on it, so SelectRow has to come first.
 */
#include "ui/dialogs/charts/CTimelineDialogModel.h"

#include "foundation/TextToolkit.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* EntryElement = "entry";

// The entry children, in the order OK writes them.
struct EntryField {
    const char* Element;
    std::string TimelineEntry::*Field;
};
// Loading and saving both walk this table, so a field added here is read and written alike; one
// left out would be dropped when the item is saved.
constexpr EntryField EntryFields[] = {
    {"title", &TimelineEntry::Title},          {"color", &TimelineEntry::Color},
    {"entry-type", &TimelineEntry::EntryType}, {"text", &TimelineEntry::Text},
    {"start-year", &TimelineEntry::StartYear}, {"end-year", &TimelineEntry::EndYear},
};

} // namespace

CTimelineDialogModel::CTimelineDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_nameOptions(SplitChoices(NameOptionChoices)),
      m_lifespanOptions(SplitChoices(LifespanOptionChoices)),
      m_lifespanFormats(SplitChoices(LifespanFormatChoices)),
      m_legends(SplitChoices(LegendChoices)) {
    if (context.DateFormats)
        m_dateFormats = SplitChoices(context.DateFormats());
    // front() on an empty list is undefined, so without any date formats the new chart's date
    // format stays empty.
    if (!m_dateFormats.empty())
        m_chart.DateFormat = m_dateFormats.front();
}

// Every stored value loads, also for an item without a title: OK must not lose its entries.
// A stored chart shows what the chart maker reads: a value it lacks, what the maker
// assumes (full names, no lifespan, no date template, no box height, no legend).
void CTimelineDialogModel::LoadItem(XmlNode item) {
    FrameState& frame = Frame();
    // These have to be set before the reads below, which pass the current values as fallbacks. A
    // stored chart without a box height thus shows "0", and Missing asks for a larger one.
    if (!IsNew()) {
        m_chart.NameOption = "Full Name";
        m_chart.LifespanOption = "No lifespan in box";
        m_chart.DateFormat.clear();
        m_chart.BoxHeight = "0";
        m_chart.Legend = "None";
    }
    frame.Title = Text(item, "title");
    frame.Enabled = StoredCheck(item, "enabled", true);
    frame.Url = Text(item, "url");
    LoadMenu(item);
    LoadImage(item);
    m_chart.StartYear = Text(item, "start-year");
    m_chart.EndYear = Text(item, "end-year");
    LoadChoice(item, "name-option", m_nameOptions, m_chart.NameOption);
    LoadChoice(item, "box-lifespan-option", m_lifespanOptions, m_chart.LifespanOption);
    LoadChoice(item, "box-lifespan-format", m_lifespanFormats, m_chart.LifespanFormat);
    LoadChoice(item, "box-date-format", m_dateFormats, m_chart.DateFormat);
    m_chart.BoxHeight = Text(item, "box-height", m_chart.BoxHeight);
    m_chart.TruncateAt = Text(item, "truncate-at", m_chart.TruncateAt);
    m_chart.PadPixels = Text(item, "pad-pixels", m_chart.PadPixels);
    m_chart.PadYears = Text(item, "pad-years", m_chart.PadYears);
    LoadChoice(item, "legend-position", m_legends, m_chart.Legend);
    // Cleared first, so that a second load replaces the list instead of adding to it.
    m_entries.clear();
    for (XmlNode child = item.FirstChildElement(EntryElement); child;
         child = child.NextSiblingElement(EntryElement)) {
        TimelineEntry entry;
        for (const EntryField& field : EntryFields)
            entry.*field.Field = Text(child, field.Element);
        entry.Text = CrLf(entry.Text);
        m_entries.push_back(std::move(entry));
    }
}

void CTimelineDialogModel::SaveItem(XmlNode item) const {
    const FrameState& frame = Frame();
    AddElement(item, "title", frame.Title);
    AddElement(item, "enabled", frame.Enabled ? "1" : "0");
    AddElement(item, "url", frame.Url);
    AddElement(item, "menu", frame.Menu);
    AddElement(item, "image", frame.Image);
    AddElement(item, "start-year", m_chart.StartYear);
    AddElement(item, "end-year", m_chart.EndYear);
    AddElement(item, "name-option", m_chart.NameOption);
    AddElement(item, "box-lifespan-option", m_chart.LifespanOption);
    AddElement(item, "box-lifespan-format", m_chart.LifespanFormat);
    AddElement(item, "box-date-format", m_chart.DateFormat);
    AddElement(item, "box-height", m_chart.BoxHeight);
    AddElement(item, "truncate-at", m_chart.TruncateAt);
    AddElement(item, "pad-pixels", m_chart.PadPixels);
    AddElement(item, "pad-years", m_chart.PadYears);
    AddElement(item, "legend-position", m_chart.Legend);
    PageProperties().Save(item);
    for (const TimelineEntry& entry : m_entries) {
        XmlNode added = item.AddElement(EntryElement);
        for (const EntryField& field : EntryFields)
            AddElement(added, field.Element, entry.*field.Field);
    }
}

std::string CTimelineDialogModel::Caption() const {
    return "Edit Timeline Chart";
}

std::string CTimelineDialogModel::HelpPage() const {
    return "charttime.htm";
}

// Reports the first problem only, in the order title, file name, entries, box height; an empty
// string means nothing is missing.
std::string CTimelineDialogModel::Missing() const {
    if (IsBlank(Frame().Title))
        return "Enter a title.";
    if (IsBlank(Frame().Url))
        return "Enter a file name for the page.";
    if (m_entries.empty())
        return "Add an entry to the timeline.";
    // The tests before std::stoi keep it from throwing: an empty text has no number, and nine
    // digits at most (999999999) fit an int. Signs and decimal points fail the digit test, so
    // "-20" and "12.5" are refused, as is "10", while " 11 " passes because the check works on the
    // trimmed text.
    const std::string height = std::string(Text::TrimSpaceTabAndLineEnds(m_chart.BoxHeight));
    if (height.empty() || height.size() > 9 ||
        !std::all_of(height.begin(), height.end(),
                     [](unsigned char c) { return std::isdigit(c); }) ||
        std::stoi(height) <= MinBoxHeight)
        return "Enter a box height above " + std::to_string(MinBoxHeight) + ".";
    return {};
}

void CTimelineDialogModel::SelectRow(int32_t row) {
    // With three entries, rows 0 to 2 are kept and 3 becomes -1, so a selection of 0 or more is a
    // valid index when it is set.
    m_selectedRow = row >= 0 && row < static_cast<int32_t>(m_entries.size()) ? row : -1;
}

void CTimelineDialogModel::AddEntry(const TimelineEntry& entry) {
    m_entries.push_back(entry);
}

void CTimelineDialogModel::ReplaceSelectedEntry(const TimelineEntry& entry) {
    if (m_selectedRow >= 0)
        m_entries[static_cast<std::size_t>(m_selectedRow)] = entry;
}

void CTimelineDialogModel::DeleteSelectedEntry() {
    if (m_selectedRow < 0)
        return;
    m_entries.erase(m_entries.begin() + m_selectedRow);
    // Checks the old number against the shorter list: deleting row 1 of three selects the entry
    // that followed, deleting row 2 leaves none selected.
    SelectRow(m_selectedRow);
}
