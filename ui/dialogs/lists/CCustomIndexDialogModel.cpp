/*
 * Holds the data of a custom index while it is edited: it reads the XML item, offers the choice
 * lists, turns list positions into stored values, checks them and writes them back. The index type
 * selects one of three groups of fields: 0 for flags, 1 for last edited, 2 for a person's events.
 * SetupMode must run before LoadItem, because it rebuilds the flag lists that loading searches and
 * may extend. A year of 0 means that no year is chosen, and the date functions rely on that.
 */
#include "ui/dialogs/lists/CCustomIndexDialogModel.h"

#include "foundation/TextToolkit.h"
#include "ui/dialogs/frame/CFlagFilterLists.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

namespace {

using namespace std::chrono;

// The clock is cut down to whole days in UTC; the constructor uses this only when the caller
// supplies no Today function.
year_month_day SystemToday() {
    return year_month_day{floor<days>(system_clock::now())};
}

// Digits only, as a whole number; nullopt for anything else.
std::optional<int32_t> Number(const std::string& text) {
    // Nine digits are the limit so that stoi cannot overflow: 999999999 still fits in 32 bits.
    // "007" gives 7, while "-1" and " 5" give nullopt. The unsigned char parameter matters because
    // isdigit is undefined for negative values.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return std::stoi(text);
}

const char* CheckText(bool checked) {
    return checked ? "1" : "0";
}

} // namespace

CCustomIndexDialogModel::CCustomIndexDialogModel(const ItemDialogContext& context, Today today)
    : CItemDialogModel(context), m_today(today ? today() : SystemToday()),
      m_types(SplitChoices(TypeChoices)), m_includes(SplitChoices(IncludeChoices)),
      m_sinceTypes(SplitChoices(SinceTypeChoices)) {
    for (int32_t day = 1; day <= 31; ++day)
        m_days.push_back(std::to_string(day));
    // The years form an unbroken run from m_firstYear, so position and year convert by plain
    // addition, as YearIndex and SetYearIndex do.
    m_firstYear = static_cast<int32_t>(m_today.year()) - YearsBack;
    for (int32_t year = m_firstYear; year < m_firstYear + YearCount; ++year) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d", year);
        m_years.emplace_back(text);
    }
    m_index.Day = static_cast<int32_t>(static_cast<unsigned>(m_today.day()));
    m_index.Month = static_cast<int32_t>(static_cast<unsigned>(m_today.month()));
    m_index.Year = static_cast<int32_t>(m_today.year());
}

// Labels and values are parallel lists, with entry 0 standing for no flag. With three project
// flags there are four labels and m_projectFlags is 3: positions 1 to 3 are the project's own, and
// a higher one can only be a label added while loading. Without a Flags function the count is 0.
void CCustomIndexDialogModel::SetupMode() {
    m_flagLabels = {NoFlagFilter};
    m_flagValues = {""};
    if (Context().Flags)
        for (const ItemDialogFlag& flag : Context().Flags()) {
            m_flagLabels.push_back(flag.Label);
            m_flagValues.push_back(flag.Values);
        }
    m_projectFlags = static_cast<int32_t>(m_flagLabels.size()) - 1;
    m_index.FlagIndex = 0;
}

// A new item ("st" empty or not a number) keeps every default.
void CCustomIndexDialogModel::LoadItem(XmlNode item) {
    FrameState& frame = Frame();
    frame.Title = Text(item, "title");
    frame.Url = Text(item, "url");
    LoadImage(item);
    if (IsNew())
        return;
    // A stored index shows what the index writer reads: a check box is ticked only by "1".
    const int32_t type = Number(item.Attribute("st").value_or("")).value_or(0);
    frame.Enabled = Text(item, "enabled") == "1";
    // A class found in the list takes the list's spelling; an unknown one is kept as stored, so
    // saving does not lose it.
    const std::string itemClass = Text(item, "item-class", frame.ItemClass);
    const std::vector<std::string> classes = SplitChoices(ItemClassChoices);
    const int32_t classIndex = ChoiceIndex(classes, itemClass);
    frame.ItemClass = classIndex >= 0 ? classes[static_cast<std::size_t>(classIndex)] : itemClass;
    LoadMenu(item);
    // A number without a group, such as 7, is kept as well: no group is loaded, the type list
    // shows no selection, and saving writes 7 again.
    m_indexType = type;
    m_index.Surnames = Text(item, "surnames") == "1";
    m_index.Icons = Text(item, "icons") == "1";
    // Only the stored type's group is read; the fields of the other groups keep their defaults.
    if (type == 0)
        LoadFlagGroup(item);
    else if (type == 1)
        LoadLastEditedGroup(item);
    else if (type == 2)
        LoadEventsGroup(item);
}

void CCustomIndexDialogModel::LoadFlagGroup(XmlNode item) {
    const std::string label = Text(item, "flag-label");
    // A flag the project does not have (or any, while no project is read) is shown as
    // stored, so that OK keeps it.
    if (!label.empty() && ChoiceIndex(m_flagLabels, label) < 0) {
        // Both lists grow together, or the shared index would run past the end of the values. With
        // three project flags the added label gets position 4, which Missing recognises as foreign
        // to the project.
        m_flagLabels.push_back(label);
        m_flagValues.emplace_back();
    }
    // An empty label becomes -1, no selection, which is distinct from entry 0, the "<No Flag
    // Filter>" row.
    m_index.FlagIndex = label.empty() ? -1 : ChoiceIndex(m_flagLabels, label);
    m_index.Include = Text(item, "flag-include", "0");
    m_index.FlagValues = Text(item, "flag-values");
    m_index.Group = Text(item, "group");
    m_index.LinkUrl = Text(item, "link-url");
    m_index.LinkText = Text(item, "link-text");
    // Here any text other than "0" counts as ticked, unlike the boxes that need "1"; saving turns
    // it into "1".
    m_index.NonPrimary = Text(item, "non-primary", "0") != "0";
    m_index.TargetTop = Ascii::Lower(Text(item, "target")) == "_top";
}

// A "since" that is no date "mm/dd/yyyy" gives the zero date, 30 December 1899, whose year
// the list does not hold.
void CCustomIndexDialogModel::LoadLastEditedGroup(XmlNode item) {
    const std::string sinceType = Text(item, "since-type");
    // An unknown type leaves the current one in place. A match takes the list's spelling, which
    // PeriodLabel needs for its exact comparisons.
    if (ChoiceIndex(m_sinceTypes, sinceType) >= 0)
        m_index.SinceType =
            m_sinceTypes[static_cast<std::size_t>(ChoiceIndex(m_sinceTypes, sinceType))];
    // Must follow the assignment of the since type, on which the fixed-date test depends.
    if (IsFixedDate()) {
        const std::string since = Text(item, "since");
        // Fixed positions are read: month at 0, day at 3, year from 6 to the end. Seven characters
        // is the least that leaves a year digit, and the length test also keeps substr within the
        // text.
        const auto month = since.size() >= 7 ? Number(since.substr(0, 2)) : std::nullopt;
        const auto day = since.size() >= 7 ? Number(since.substr(3, 2)) : std::nullopt;
        const auto year = since.size() >= 7 ? Number(since.substr(6)) : std::nullopt;
        year_month_day date{std::chrono::year(1899) / December / 30};
        if (month && day && year) {
            const year_month_day read{std::chrono::year(*year) / static_cast<unsigned>(*month) /
                                      static_cast<unsigned>(*day)};
            // Digits alone do not make a date: "02/29/2023" parses into three numbers but is no
            // calendar day, so the zero date stays, whereas "02/29/2024" is accepted.
            if (read.ok())
                date = read;
        }
        const int32_t y = static_cast<int32_t>(date.year());
        // A year outside the list becomes 0. YearIndex then gives -1, and Missing asks for a year
        // before a fixed date can pass.
        m_index.Year = y >= m_firstYear && y < m_firstYear + YearCount ? y : 0;
        m_index.Month = static_cast<int32_t>(static_cast<unsigned>(date.month()));
        m_index.Day = static_cast<int32_t>(static_cast<unsigned>(date.day()));
    }
    m_index.Periods = Text(item, "periods", "0");
    m_index.MaxEntries = Text(item, "max");
    // Overrides the value LoadItem read just before, so the group has to be loaded after the
    // common fields.
    m_index.Surnames = false;
}

void CCustomIndexDialogModel::LoadEventsGroup(XmlNode item) {
    m_index.SubjectId = Text(item, "subjectid");
    m_index.NameLinks = Text(item, "namelinks") == "1";
    m_index.Exhibits = Text(item, "exhibits") == "1";
}

// Writes the common fields and then only the group of the current type; values entered for another
// type before switching are not stored.
void CCustomIndexDialogModel::SaveItem(XmlNode item) const {
    item.SetAttribute("st", std::to_string(m_indexType));
    const FrameState& frame = Frame();
    AddElement(item, "enabled", CheckText(frame.Enabled));
    AddElement(item, "title", frame.Title);
    AddElement(item, "item-class", frame.ItemClass);
    AddElement(item, "url", frame.Url);
    AddElement(item, "menu", frame.Menu);
    AddElement(item, "image", frame.Image);
    PageProperties().Save(item);
    AddElement(item, "surnames", CheckText(m_index.Surnames));
    AddElement(item, "icons", CheckText(m_index.Icons));
    if (m_indexType == 0) {
        SaveFlagGroup(item);
    } else if (m_indexType == 1) {
        SaveLastEditedGroup(item);
    } else if (m_indexType == 2) {
        AddElement(item, "subjectid", m_index.SubjectId);
        AddElement(item, "namelinks", CheckText(m_index.NameLinks));
        AddElement(item, "exhibits", CheckText(m_index.Exhibits));
    }
}

void CCustomIndexDialogModel::SaveFlagGroup(XmlNode item) const {
    // Position -1 is written as an empty label, which loads as -1 again.
    AddElement(item, "flag-label",
               m_index.FlagIndex >= 0 ? m_flagLabels[static_cast<std::size_t>(m_index.FlagIndex)]
                                      : std::string());
    AddElement(item, "flag-include", m_index.Include);
    AddElement(item, "flag-values", m_index.FlagValues);
    AddElement(item, "group", m_index.Group);
    AddElement(item, "link-url", m_index.LinkUrl);
    AddElement(item, "link-text", m_index.LinkText);
    AddElement(item, "non-primary", CheckText(m_index.NonPrimary));
    // Written only when set; an absent target loads as not set.
    if (m_index.TargetTop)
        AddElement(item, "target", "_top");
}

void CCustomIndexDialogModel::SaveLastEditedGroup(XmlNode item) const {
    AddElement(item, "since-type", m_index.SinceType);
    // A counted span stores "periods" and a fixed date stores "since", never both.
    if (!IsFixedDate())
        AddElement(item, "periods", m_index.Periods);
    AddElement(item, "max", m_index.MaxEntries);
    if (IsFixedDate())
        AddElement(item, "since", SinceText());
}

std::string CCustomIndexDialogModel::Caption() const {
    return "Edit Custom Index";
}

std::string CCustomIndexDialogModel::HelpPage() const {
    return "customindexes.htm";
}

// A flag index needs a real flag: "<No Flag Filter>" names no flag, and an index stored so
// would be empty in every build.
std::string CCustomIndexDialogModel::Missing() const {
    // Reports the first problem found, in the order of the checks; an empty string means that
    // nothing is missing.
    if (IsBlank(Frame().Title))
        return "Enter a title.";
    if (IsBlank(Frame().Url))
        return "Enter a file name for the index page.";
    switch (m_indexType) {
    case 0:
        // Covers both -1, no selection, and 0, the entry that names no flag.
        if (m_index.FlagIndex <= 0)
            return "Choose the flag whose values the index lists.";
        // The count is tested first because without project flags there is nothing to compare
        // with, and a stored label is then accepted. With three flags, position 4 is refused.
        if (m_projectFlags > 0 && m_index.FlagIndex > m_projectFlags)
            return "The project has no flag \"" +
                   m_flagLabels[static_cast<std::size_t>(m_index.FlagIndex)] +
                   "\": choose one of its flags.";
        if (IsBlank(m_index.FlagValues))
            return "Enter the flag values of the people to list.";
        return {};
    case 1:
        if (IsBlank(m_index.MaxEntries))
            return "Enter the most entries to list.";
        if (IsFixedDate() && m_index.Year == 0)
            return "Choose the year of the date.";
        return {};
    case 2:
        if (IsBlank(m_index.SubjectId))
            return "Enter the TMG ID of the person whose events are listed.";
        return {};
    default:
        return {};
    }
}

int32_t CCustomIndexDialogModel::TypeListIndex() const {
    return m_indexType < static_cast<int32_t>(m_types.size()) ? m_indexType : -1;
}

// Positions outside the list are ignored, so a cleared selection of -1 leaves the type as it was.
void CCustomIndexDialogModel::SetIndexType(int32_t index) {
    if (index >= 0 && index < static_cast<int32_t>(m_types.size()))
        m_indexType = index;
}

void CCustomIndexDialogModel::SetFlagIndex(int32_t index) {
    if (index >= 0 && index < static_cast<int32_t>(m_flagLabels.size()))
        m_index.FlagIndex = index;
}

// Positions 0 and -1 have no values to offer, and a label added while loading has an empty entry.
std::string CCustomIndexDialogModel::FlagValueList() const {
    return m_index.FlagIndex > 0 ? m_flagValues[static_cast<std::size_t>(m_index.FlagIndex)]
                                 : std::string();
}

// Flag values are single letters or digits; bytes of other characters stay as they are.
void CCustomIndexDialogModel::SetFlagValues(const std::string& typed) {
    m_index.FlagValues = typed;
    for (char& c : m_index.FlagValues)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

int32_t CCustomIndexDialogModel::IncludeIndex() const {
    return CFlagFilterLists::IncludeIndex(m_index.Include);
}

void CCustomIndexDialogModel::SetIncludeIndex(int32_t index) {
    CFlagFilterLists::SetIncludeIndex(m_index.Include, index);
}

std::string CCustomIndexDialogModel::PeriodLabel() const {
    if (m_index.SinceType == "Number of Days")
        return "Days:";
    if (m_index.SinceType == "Number of Weeks")
        return "Weeks:";
    if (m_index.SinceType == "Number of Months")
        return "Months:";
    return "Date:";
}

// The inverse of SetYearIndex: if the list began at 1990, the year 1995 would be at position 5.
int32_t CCustomIndexDialogModel::YearIndex() const {
    return m_index.Year == 0 ? -1 : m_index.Year - m_firstYear;
}

void CCustomIndexDialogModel::SetDayIndex(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(m_days.size()))
        return;
    m_index.Day = index + 1;
    CorrectDay();
}

// The day is cut to the new month's length and not restored later: 31 January becomes 28 February
// in a common year, and moving on to March leaves 28.
void CCustomIndexDialogModel::SetMonthIndex(int32_t index) {
    if (index < 0 || index >= 12)
        return;
    m_index.Month = index + 1;
    CorrectDay();
}

void CCustomIndexDialogModel::SetYearIndex(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(m_years.size()))
        return;
    m_index.Year = m_firstYear + index;
    // A change of year can shorten February: 29 February 2024 moved to 2023 becomes the 28th.
    CorrectDay();
}

// Without a chosen year the day stays as it is.
void CCustomIndexDialogModel::CorrectDay() {
    if (m_index.Year == 0)
        return;
    // The calendar type finds the month's last day, leap years included. Only days beyond it are
    // lowered; with no year chosen, the correction waits until SetYearIndex supplies one.
    const year_month_day_last monthEnd{std::chrono::year(m_index.Year) /
                                       static_cast<unsigned>(m_index.Month) / std::chrono::last};
    m_index.Day =
        std::min(m_index.Day, static_cast<int32_t>(static_cast<unsigned>(monthEnd.day())));
}

std::string CCustomIndexDialogModel::SinceText() const {
    if (m_index.Year == 0)
        return {};
    char text[16];
    // Zero padding is essential because loading reads by fixed positions: 5 March 2021 is written
    // "03/05/2021".
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", m_index.Month, m_index.Day, m_index.Year);
    return text;
}

// Without a search function, or with an ID of 0 or less, the stored subject stays unchanged and
// the result is false.
bool CCustomIndexDialogModel::FindPerson() {
    const int32_t id = Context().SearchByName ? Context().SearchByName() : 0;
    if (id <= 0)
        return false;
    m_index.SubjectId = std::to_string(id);
    return true;
}
