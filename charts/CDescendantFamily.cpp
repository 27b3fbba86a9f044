/*
 * Supplies the family data and bookkeeping for a descendant chart: which spouses and children are
 * shown and in what order, and which people, couples and lines have already appeared. Start must
 * come first, since the other methods read the chart item it stores and the sets it clears. The
 * queries share one person loader, so each call may change the loaded person. Rows added through
 * AddRow are what EarlierBox and FirstRow later find, and their number decides when repeats stop
 * being drawn in full.
 */
#include "charts/CDescendantFamily.h"

#include "charts/CQVAccentClass.h"
#include "charts/CQVChartBuild.h"
#include "charts/CQVChartItem.h"
#include "charts/ChartLegends.h"
#include "charts/ChartRepeatLimit.h"
#include "foundation/CSetLong.h"
#include "foundation/HtmlLinks.h"
#include "foundation/XML_Utilities.h"
#include "narrative/CQVPeopleFilter.h"
#include "pages/CQVNameLifespan.h"
#include "pages/IBuildContext.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPersonNumbers.h"
#include "tmg/CTMGTagTypes.h"

#include <algorithm>
#include <charconv>

namespace {

// Reads the leading number after any spaces and gives 0 when there is none or it does not fit: "
// 12px" gives 12, "-2" gives -2, and "+3" gives 0 because from_chars takes no plus sign.
int32_t WholeNumber(const std::string& text) {
    int32_t value = 0;
    const auto first = text.find_first_not_of(' ');
    if (first != std::string::npos)
        std::from_chars(text.data() + first, text.data() + text.size(), value);
    return value;
}

} // namespace

CDescendantFamily::CDescendantFamily(CQVChartTable& table, CQVChartBuild* charts)
    : m_table(table), m_charts(charts) {}

CDescendantFamily::~CDescendantFamily() = default;

// The item must not be null. Without a user item the three options read at the end keep the values
// they had.
void CDescendantFamily::Start(std::shared_ptr<CQVChartItem> item, int32_t subject) {
    m_item = std::move(item);
    m_subject = subject;
    m_couples.clear();
    m_line.clear();
    m_loopPeople.clear();
    SpouseSeen = false;
    UnknownSeen = false;
    DuplicateSeen = false;
    const XmlNode userItem = m_item->UserItem;
    if (!userItem)
        return;
    MarriageDateOn = XML_Utilities::XML_GetText(userItem, "include-marriage-date", "0") == "1";
    GenerationOffset = WholeNumber(XML_Utilities::XML_GetText(userItem, "generation-offset", "0"));
    Colored =
        XML_Utilities::XML_GetText(userItem, "use-chart-colors", "") == "1" ? " iccolored" : "";
}

// Zero or less means no limit set, and larger settings are capped, so callers get a bound to stop
// at in either case.
int32_t CDescendantFamily::Generations() const {
    const int32_t generations = m_item->Generations;
    return generations <= 0 ? UnlimitedGenerations : std::min(generations, UnlimitedGenerations);
}

// A person is shown when the chart has no flag filter or he cannot be loaded. Test is handed only
// the condition, so the person has to be loaded just before it.
bool CDescendantFamily::FlagShown(int32_t person) const {
    const CQVChartItem& item = *m_item;
    if (!item.FlagFieldF4.IsValid() || !m_charts->Svc().Context.Persons->LoadPerson(person))
        return true;
    return m_charts->FlagFilter.Test(item.FlagFieldF4.TrimmedText());
}

// Spouses in the loader's order, with any 0 first. A 0 names no person to test, so it skips both
// filters and stays in the list.
std::vector<int32_t> CDescendantFamily::GetSpouses(int32_t person) {
    const CQVChartBuild::Services& svc = m_charts->Svc();
    if (!svc.Context.Events || !svc.Context.TagTypes || !svc.Context.Persons->LoadPerson(person))
        return {};
    // The whole list is fetched before the loop, because FlagShown loads each spouse in turn and
    // replaces person in the loader.
    CSetLong co = svc.Context.Persons->GetCoParents(*svc.Context.Events, *svc.Context.TagTypes,
                                                    m_item->ChildlessSpouses, -1);
    co.MoveZerosToFront();
    std::vector<int32_t> spouses;
    for (int32_t i = 0; i < co.Count(); ++i) {
        const int32_t s = co.Item(i);
        if (s == 0 ||
            (svc.Context.Filter->ShowName(s, CQVPeopleFilter::ParentName) && FlagShown(s)))
            spouses.push_back(s);
    }
    return spouses;
}

// Children of the couple in order of birth sort date. When the parent is neither the subject nor
// included, none are kept unless the chart continues excluded lines. The parent's list is taken
// before the loop, as FlagShown replaces the loaded person.
std::vector<int32_t> CDescendantFamily::GetChildren(int32_t person, int32_t otherParent) {
    const CQVChartBuild::Services& svc = m_charts->Svc();
    const bool parentShown = person == m_subject || svc.Context.Filter->IsIncluded(person);
    if (!svc.Context.TagTypes || !svc.Context.Persons->LoadPerson(person))
        return {};
    const CSetLong all = svc.Context.Persons->GetChildren(otherParent);
    CSetLong kept;
    std::vector<std::string> keys;
    for (int32_t i = 0; i < all.Count(); ++i) {
        const int32_t c = all.Item(i);
        if (!svc.Context.Filter->ShowName(c, CQVPeopleFilter::ChildName) ||
            !(parentShown || m_item->ContinueExcludedLines) || !FlagShown(c))
            continue;
        kept.Add(c);
        // One key for each child kept, at the same index, or the sort would pair dates with the
        // wrong children. Without events all keys are blank.
        keys.push_back(svc.Context.Events
                           ? svc.Context.Events->GetBirthSortDate(c, *svc.Context.TagTypes)
                           : "");
    }
    kept.SortByKeys(keys);
    std::vector<int32_t> children;
    for (int32_t i = 0; i < kept.Count(); ++i)
        children.push_back(kept.Item(i));
    return children;
}

// Asks and records in one step: the first call for a couple gives false, later ones true. Ordering
// the pair makes (12, 7) and (7, 12) the same entry, so it does not matter which partner is
// reached first.
bool CDescendantFamily::CoupleSeen(int32_t person, int32_t spouse) {
    return !m_couples.emplace(std::min(person, spouse), std::max(person, spouse)).second;
}

// Can change from true to false part-way through a chart, when the row count reaches
// ChartRepeatLimit; from then on repeats are looked up as if duplicates were suppressed.
bool CDescendantFamily::RepeatsInFull() const {
    return !m_item->SuppressDuplicates && m_rows < ChartRepeatLimit;
}

// Null means "draw this box in full", either because repeats are allowed or because the person has
// no row yet. FirstRow does the same search without that rule and without setting DuplicateSeen.
const CQVChartTable::Row* CDescendantFamily::EarlierBox(int32_t person) {
    if (RepeatsInFull())
        return nullptr;
    const CQVChartTable::Row* row = m_table.FindRow(m_item->Number, person);
    if (row)
        DuplicateSeen = true;
    return row;
}

const CQVChartTable::Row* CDescendantFamily::FirstRow(int32_t person) const {
    return m_table.FindRow(m_item->Number, person);
}

// A spouse's row follows the chart's SpouseLink setting; for anyone else that value is true.
void CDescendantFamily::AddRow(int32_t person, int32_t boxNumber, bool spouse) {
    ++m_rows;
    m_table.AddRow(person, 0, boxNumber, boxNumber, 0, "", spouse ? m_item->SpouseLink : true, "");
}

// False means person is already on the line, so going on would never end. Nothing is added then:
// the entry from his first box still stands.
bool CDescendantFamily::EnterLine(int32_t person) {
    if (m_line.insert(person).second)
        return true;
    DuplicateSeen = true;
    // Several lines can run into the same loop, so each person is reported once; the line still
    // ends every time.
    if (std::find(m_loopPeople.begin(), m_loopPeople.end(), person) != m_loopPeople.end())
        return false;
    m_loopPeople.push_back(person);
    if (m_charts) {
        const int32_t id = m_charts->Svc().PersonNumbers
                               ? m_charts->Svc().PersonNumbers->RefIDFromPerNo(person)
                               : person;
        m_charts->Build().SubComponent_Error(
            1, "Chart \"" + m_item->Title() + "\": the person with ID " + std::to_string(id) +
                   " is among his own descendants; the line ends at his second box.");
    }
    return false;
}

void CDescendantFamily::SetMarriageDate(CQVNameLifespan& names, int32_t partner,
                                        int32_t spouse) const {
    const CQVChartBuild::Services& svc = m_charts->Svc();
    if (!MarriageDateOn || !svc.Context.Events || !svc.Context.TagTypes)
        return;
    if (svc.Context.Filter->ShowName(partner, CQVPeopleFilter::PrincipalMarr) &&
        svc.Context.Filter->ShowName(spouse, CQVPeopleFilter::PrincipalMarr) &&
        svc.Context.Events->FindMarriage(partner, spouse, *svc.Context.TagTypes)) {
        // FindMarriage leaves the event it found in the loader, so type and date are read before
        // anything else uses it. If any condition fails, names is left untouched.
        names.EventLabel = svc.Context.TagTypes->GetAbbrev(svc.Context.Events->EType) + " ";
        names.EventDate = svc.Context.Events->EDate;
    }
}

std::string CDescendantFamily::AccentValue() const {
    return m_item->AccentFlagF4.IsValid() ? m_item->AccentFlagF4.TrimmedText() : std::string();
}

std::string CDescendantFamily::TitleAttribute(const std::string& tip) {
    return tip.empty() ? std::string() : modQuorvel::HTMLAttribute("title", tip, false);
}

std::string
CDescendantFamily::Legend(std::string_view position,
                          const std::vector<std::pair<std::string, std::string>>& entries,
                          std::string_view classPrefix) const {
    // Colored starts with a space, so "top" becomes "top iccolored", two separate class names,
    // when chart colors are on.
    return ChartLegends::Legends(*m_item, position, std::string(position) + Colored, entries,
                                 classPrefix);
}
