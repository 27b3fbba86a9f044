/*
 * Carries one flag event between its stored XML item and the dialog. LoadItem fills m_event and
 * the two date states, the setters change them while the user types, and SaveItem writes them
 * back. A date is held twice, as the text shown and as its TMG value, and the value is what gets
 * saved.
 */
#include "ui/dialogs/flags/CFlagEventDialogModel.h"

#include "foundation/TextToolkit.h"
#include "narrative/CDateParser.h"
#include "tmg/CTMGDate.h"
#include "ui/model/DialogControls.h"

#include <algorithm>
#include <cctype>

namespace {

// Indexed by DateBox, so the order must stay EventDate (0), SortDate (1).
constexpr const char* DateElements[] = {"date", "sort-date"};

} // namespace

CFlagEventDialogModel::CFlagEventDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_flag(context), m_includeChoices(SplitChoices(IncludeChoices)) {
    // Gives both dates the value of an empty box, which LoadItem leaves in place for an item
    // without the date elements.
    for (DateState& date : m_dates)
        date.Value = CDateParser().ToTMGValue("");
}

std::string CFlagEventDialogModel::Missing() const {
    if (!FlagChosen())
        return "Choose a flag.";
    if (IsBlank(Frame().Title))
        return "Enter a title.";
    if (IsBlank(m_event.Label))
        return "Enter a label.";
    // Values are needed for Exclude (0) and Include (1); Accept All (2) passes with a blank box.
    if (m_event.FlagInclude != AcceptAll && IsBlank(m_event.FlagValues))
        return "Enter the flag values.";
    return {};
}

void CFlagEventDialogModel::SetFlagValues(const std::string& typed) {
    m_event.FlagValues = Ascii::Upper(typed);
}

// Text and value change together here, so the first edit replaces the value that was loaded.
void CFlagEventDialogModel::SetDateText(DateBox box, const std::string& typed) {
    DateState& date = DateOf(box);
    date.Text = typed;
    date.Value = CDateParser().ToTMGValue(typed);
}

bool CFlagEventDialogModel::DateIrregular(DateBox box) const {
    return !CTMGDate::IsRegular(DateOf(box).Value);
}

std::string CFlagEventDialogModel::FormatLong(const std::string& value) const {
    if (Context().FormatDateLong)
        return Context().FormatDateLong(value);
    return CTMGDate().FormatDateLong(value);
}

// Every stored value loads, also for an item without a title.
// A value a stored event lacks shows what the build reads for it: disabled, values excluded,
// no memo and no sentence.
void CFlagEventDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    // The build takes flag events whose "enabled" is "1".
    Frame().Enabled = StoredCheck(item, "enabled", true);
    m_event.FlagLabel = Text(item, "flag-label");
    const std::string include = Stored(item, "flag-include", "2", "0");
    // A text other than "0" or "1" becomes Accept All, for example "7" gives 2.
    m_event.FlagInclude = include == "0" ? 0 : include == "1" ? 1 : AcceptAll;
    m_event.FlagValues = Text(item, "flag-values");
    m_event.Label = Text(item, "label");
    m_event.Role = Text(item, "role");
    m_event.Memo = CrLf(Stored(item, "memo", m_event.Memo, ""));
    m_event.Sentence = CrLf(Stored(item, "sentence", m_event.Sentence, ""));
    for (std::size_t box = 0; box < m_dates.size(); ++box) {
        if (!Has(item, DateElements[box]))
            continue;
        // The stored value is kept as read and its long form is just for show, so saving an
        // unedited date writes back the same value.
        m_dates[box].Value = Text(item, DateElements[box]);
        m_dates[box].Text = FormatLong(m_dates[box].Value);
    }
}

void CFlagEventDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "enabled", Frame().Enabled ? "1" : "0");
    // Without a flag the three flag elements are left out, so an include choice or values typed
    // earlier are not stored.
    if (FlagChosen()) {
        AddElement(item, "flag-label", m_event.FlagLabel);
        AddElement(item, "flag-include", std::to_string(m_event.FlagInclude));
        AddElement(item, "flag-values",
                   std::string(Text::TrimSpaceTabAndLineEnds(m_event.FlagValues)));
    }
    AddElement(item, "label", m_event.Label);
    AddElement(item, "role", m_event.Role);
    AddElement(item, "memo", m_event.Memo);
    AddElement(item, "sentence", m_event.Sentence);
    for (std::size_t box = 0; box < m_dates.size(); ++box)
        AddElement(item, DateElements[box], m_dates[box].Value);
}
