/*
 * Classifies the people of a project for one build and gives the included ones their person pages.
 * LoadPeople walks the person table once, storing a state by person number and, for excluded
 * people, a negative reason code in the table that also holds page numbers. NumberPages then picks
 * one walk that reads those states, gives included people a page and links each page to the next
 * one in use. The queries only read these tables, so LoadPeople has to run before numbering, and
 * numbering before page queries.
 */
#include "narrative/CQVPeopleFilter.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "narrative/CTMGFlagFilter.h"
#include "narrative/FlagLabels.h"
#include "platform/base/QVError.h"
#include "platform/xbase/DbfCursor.h"
#include "platform/xbase/DbfField.h"
#include "platform/xbase/DbfTable.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGTempTable.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>

namespace {

// The order follows StateCode, because LoadSettings uses the position both as the row of
// m_showName and as the ending of the setting name. Reordering only one of them would give people
// the display rules of another state.
const char* const StateNames[4] = {"IS", "IL", "ES", "EL"};
const char* const ContextNames[8] = {"PrincipalBdb", "PrincipalMarr", "PrincipalOther",
                                     "Witness",      "ParentName",    "ParentLife",
                                     "ChildName",    "ChildLife"};

// A setting as a Boolean: a number (non-zero is true) or the words True and False. Any other
// text hides rather than shows.
bool SettingIsTrue(std::string_view text) {
    const std::string_view value = CStrings::Trim(text);
    if (CaseMap::Instance().EqualsIgnoreCase(value, "true"))
        return true;
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The number must use up the whole trimmed text, so "1" and "-1" are true while "0", "1x" and
    // an empty text are false.
    return error == std::errc() && end == value.data() + value.size() && number != 0;
}

// Rows of other data sets are passed over from TMG 5 on; earlier projects have none.
struct DataSetTest {
    DataSetTest(CTMGDB& db, CTMGTempTable& table) : dsid(db.DSID) {
        if (db.VersionMajor >= 5)
            field = table.Field("DSID");
    }
    bool Skip(const DbfCursor& cursor) const {
        return cursor.Deleted() || (field && field->Long() != dsid);
    }
    std::optional<DbfField> field;
    int32_t dsid;
};

// One flag filter of the people filter with the flag field it reads.
struct FlagTest {
    CTMGFlagFilter filter;
    DbfField field;
};

std::optional<FlagTest> MakeFlagTest(const CQVDFile& sdf, CTMGDB& db, CTMGTempTable& table,
                                     const char* labelSetting, const char* operatorSetting,
                                     const char* valuesSetting, const std::string& what) {
    std::string label = sdf.Item(labelSetting);
    if (label == "<none>")
        label.clear();
    if (label.empty())
        return std::nullopt;
    const std::string fieldName = FlagLabels::Flag_ConvertLabelToField(db, label, false);
    if (fieldName.empty())
        throw QVError(-1, what + ": No TMG flag with name '" + label + "'",
                      "CQVPeopleFilter.SetFlagFilters");
    FlagTest test;
    test.field = table.Field(fieldName);
    test.filter.SetFilter(fieldName, sdf.Item(operatorSetting) == "Include",
                          sdf.Item(valuesSetting));
    return test;
}

} // namespace

// Fills pages in order: PageSize people to a page, up to MaxPages.
CQVPeopleFilter::CQVPeopleFilter() {
    // Before LoadPeople the filter answers for person 0 only, as HighValue 0 says.
    m_state.Reset(0, 0, IS);
    m_personPage.Reset(0, 0, 0);
}

// Progress of one numbering walk. When a page fills up, current already names the next page while
// onPage is 0, which is why the walks take one page off at the end in that case.
struct CQVPeopleFilter::PageFiller {
    int32_t current = 1;
    int32_t onPage = 0;
    bool full = false; // MaxPages reached
};

void CQVPeopleFilter::LoadSettings(const CQVDFile& sdf) {
    for (auto& row : m_showName)
        row.fill(false);
    for (int state = 0; state < 4; ++state) {
        for (int context = 0; context < 8; ++context) {
            const std::string value =
                sdf.Item(std::string("People.") + ContextNames[context] + StateNames[state]);
            if (!value.empty())
                m_showName[state][context] = SettingIsTrue(value);
        }
    }
    // Images of excluded people are never shown.
    for (int state : {IS, IL}) {
        const std::string value = sdf.Item(std::string("People.PersonImage") + StateNames[state]);
        if (!value.empty())
            m_showName[state][PersonImage] = SettingIsTrue(value);
    }
    for (auto& row : m_showName) {
        row[DnaName] = true;
        // A life span goes with the child's name, so it is switched off in each state where that
        // name is hidden.
        if (!row[ChildName])
            row[ChildLife] = false;
    }
    m_excludeLiving = sdf.Item("People.Exclude Living") == "1";
    m_limitLiving = sdf.Item("People.Limit Details for Living People") == "1";
}

void CQVPeopleFilter::LoadPeople(const CQVDFile& sdf, CTMGDB& db) {
    LoadSettings(sdf);
    CTMGTempTable table(db, "$");
    DbfCursor& cursor = table.Cursor();
    DbfField perNo = table.Field("Per_No");
    DbfField living = table.Field("Living");
    const DataSetTest dataSet(db, table);
    // Both filters are built before the tables are reset, so an unknown flag label raises its
    // error while the earlier states and pages are still in place.
    std::optional<FlagTest> includeTest =
        MakeFlagTest(sdf, db, table, "People.Flag Label", "People.Flag Operator",
                     "People.Flag Values", "Include/Exclude filter");
    std::optional<FlagTest> limitTest =
        MakeFlagTest(sdf, db, table, "People.Limit Label", "People.Limit Operator",
                     "People.Limit Values", "Limit Details filter");

    db.SelectTagByHandle(cursor, db.PersonTablePerNoIndex);
    const int64_t highest = cursor.Bottom() ? perNo.Long() : 0;
    HighValue = static_cast<int32_t>(std::clamp<int64_t>(highest, 0, INT32_MAX));
    // Sized by the people of the table, not by the highest person number.
    const std::size_t rows = cursor.Table().RecordCount();
    m_state.Reset(HighValue, rows, IS);
    m_personPage.Reset(HighValue, rows, 0);
    m_nextPage.Reset(0, 0, 0);
    m_numbers.clear();
    m_firstPage = 0;
    Records = 0;
    Pages = 0;

    for (bool more = cursor.Top(); more && !cursor.Eof(); more = cursor.Skip()) {
        if (dataSet.Skip(cursor))
            continue;
        const int64_t number = perNo.Long();
        if (!m_state.Covers(number))
            continue;
        const auto n = static_cast<int32_t>(number);
        m_numbers.push_back(n);
        // Only "N" counts as not living. A blank or any other text is handled as living, so
        // doubtful cases fall under the stricter rules.
        const bool notLiving = living.Text() == "N";
        bool included = true;
        int32_t exclusion = 0;
        if (m_excludeLiving) {
            // The reason is noted before the test and stored only if the person ends up excluded.
            // The living rule comes first, so a living person whom the flag would exclude too gets
            // ExcludedLiving.
            exclusion = ExcludedLiving;
            included = notLiving;
        }
        if (included && includeTest) {
            exclusion = ExcludedByFlag;
            included = includeTest->filter.Test(includeTest->field.Text());
        }
        if (included)
            ++Records;
        else
            m_personPage.Set(n, exclusion);
        // Limiting is worked out for excluded people too, because their names may still be written
        // and ShowName has separate rows for ES and EL. The flag is tested only if the living rule
        // has not limited the person.
        bool limited = m_limitLiving && !notLiving;
        if (!limited && limitTest)
            limited = limitTest->filter.Test(limitTest->field.Text());
        // With m_limitLiving set, a living person who passes the include filter gets IL, and one
        // whom that filter rejects gets EL.
        m_state.Set(n, included ? (limited ? IL : IS) : (limited ? EL : ES));
    }
}

void CQVPeopleFilter::SetNextPage(int32_t page, int32_t next) {
    if (page < 0)
        return;
    m_nextPage.Set(page, next);
}

// Puts one person on the current page. With PageSize 2, the third person finds current at 2 and
// onPage at 0, and only then is page 1 linked to page 2; without a third person, page 1 keeps no
// successor. Once MaxPages is used up, the person is not placed and the caller must stop on full.
void CQVPeopleFilter::Fill(PageFiller& filler, int32_t person) {
    if (filler.current > MaxPages) {
        filler.full = true;
        return;
    }
    if (filler.onPage == 0 && filler.current > 1)
        SetNextPage(filler.current - 1, filler.current);
    m_personPage.Set(Slot(person, "NumberPages"), filler.current);
    if (filler.current < m_firstPage)
        m_firstPage = filler.current;
    if (++filler.onPage >= PageSize) {
        filler.onPage = 0;
        ++filler.current;
    }
}

std::string CQVPeopleFilter::PageSequence(const std::string& value) {
    for (const char* known :
         {"By TMG ID", "By Surname", "By Reference Field", "By Birth Date", "By Death Date"})
        if (value == known)
            return value;
    return "By TMG ID";
}

void CQVPeopleFilter::NumberPages(const CQVDFile& sdf, CTMGDB& db) {
    const std::string sequence = PageSequence(sdf.Item("Page Sizes.Person Page Sequence"));
    if (sequence == "By TMG ID") {
        // Parsed as a number, so "1.0" turns fixed pages on just as "1" does. Only the walk by ID
        // looks at PageStatic.
        double value = 0;
        const std::string text(CStrings::Trim(sdf.Item("Page Sizes.Static Page Assignments")));
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        PageStatic = error == std::errc() && end == text.data() + text.size() && value == 1;
        NumberPagesByID(db);
    } else if (sequence == "By Surname") {
        NumberPagesBySurname(db);
    } else if (sequence == "By Reference Field") {
        NumberPagesByIndex(db, "PerByRef");
    } else if (sequence == "By Birth Date") {
        NumberPagesByIndex(db, "ByBirth");
    } else if (sequence == "By Death Date") {
        NumberPagesByIndex(db, "ByDeath");
    }
}

void CQVPeopleFilter::BeginNumbering() {
    // A page size below 1 would divide by zero or never end a page.
    if (PageSize < 1)
        PageSize = 1;
    m_firstPage = HighValue;
    m_nextPage.Reset(static_cast<int64_t>(Records) / PageSize + 2,
                     static_cast<std::size_t>(Records), 0);
}

// Walks the people by Ref_ID from version 5 on and by person number before that. Without fixed
// pages Fill packs them one after another; with fixed pages the page follows from the ID alone, so
// it does not move when other people are added or excluded.
void CQVPeopleFilter::NumberPagesByID(CTMGDB& db) {
    CTMGTempTable table(db, "$");
    DbfCursor& cursor = table.Cursor();
    const bool byRefId = db.VersionMajor >= 5;
    DbfField perNo = table.Field("Per_No");
    DbfField key = byRefId ? table.Field("Ref_ID") : perNo;
    const DataSetTest dataSet(db, table);
    db.SelectTagByHandle(cursor, byRefId ? "Ref_ID" : db.PersonTablePerNoIndex);
    BeginNumbering();
    PageFiller filler;
    int32_t previous = 0;
    for (bool more = cursor.Top(); more && !cursor.Eof(); more = cursor.Skip()) {
        if (dataSet.Skip(cursor))
            continue;
        const int64_t number = perNo.Long();
        // Covers comes first because IsExcluded raises an error outside the table. IsExcluded is
        // also true below 1, so person 0 gets no page here.
        if (!m_state.Covers(number) || IsExcluded(static_cast<int32_t>(number)))
            continue;
        const auto person = static_cast<int32_t>(number);
        if (!PageStatic) {
            Fill(filler, person);
            if (filler.full)
                break;
            continue;
        }
        // A fixed page from the ID; an ID below 1 has no page.
        const int64_t id = key.Long();
        if (id < 1)
            continue;
        // Rounds up: with PageSize 100, ID 100 gives 199 / 100 = 1 and ID 101 gives 200 / 100 = 2.
        // Adding in 64 bits avoids overflow near the 32-bit limit.
        const int64_t page = (int64_t{PageSize} + id - 1) / PageSize;
        if (page > MaxPages)
            break;
        const auto thisPage = static_cast<int32_t>(page);
        if (thisPage < m_firstPage)
            m_firstPage = thisPage;
        // Links join only pages that hold people. At 100 to a page, IDs 5 and 250 give pages 1 and
        // 3, so page 1 is followed by 3.
        if (thisPage != previous) {
            if (previous != 0)
                SetNextPage(previous, thisPage);
            previous = thisPage;
        }
        m_personPage.Set(person, thisPage);
    }
    if (PageStatic)
        Pages = previous;
    else
        Pages = filler.onPage == 0 ? filler.current - 1 : filler.current;
}

// Walks the name table, where a person can have several rows. Rows not marked primary are passed
// over, so other names do not take up further places.
void CQVPeopleFilter::NumberPagesBySurname(CTMGDB& db) {
    CTMGTempTable table(db, "N");
    DbfCursor& cursor = table.Cursor();
    DbfField person = table.Field("NPer");
    DbfField primary = table.Field("Primary");
    const DataSetTest dataSet(db, table);
    BeginNumbering();
    db.SelectTagByHandle(cursor, "BySurname");
    PageFiller filler;
    for (bool more = cursor.Top(); more && !cursor.Eof() && !filler.full; more = cursor.Skip()) {
        if (dataSet.Skip(cursor) || !primary.True())
            continue;
        const int64_t number = person.Long();
        if (number < 1 || !m_state.Covers(number) || IsExcluded(static_cast<int32_t>(number)))
            continue;
        Fill(filler, static_cast<int32_t>(number));
    }
    // Exactly 200 people at 100 to a page leave current at 3 and onPage at 0, so Pages is 2; one
    // more person makes it 3. With nobody placed it is 0.
    Pages = filler.onPage == 0 ? filler.current - 1 : filler.current;
}

void CQVPeopleFilter::NumberPagesByIndex(CTMGDB& db, const std::string& tagName) {
    CTMGTempTable table(db, "$");
    DbfCursor& cursor = table.Cursor();
    DbfField perNo = table.Field("Per_No");
    const DataSetTest dataSet(db, table);
    BeginNumbering();
    db.SelectTagByHandle(cursor, tagName);
    PageFiller filler;
    for (bool more = cursor.Top(); more && !cursor.Eof() && !filler.full; more = cursor.Skip()) {
        if (dataSet.Skip(cursor))
            continue;
        const int64_t number = perNo.Long();
        if (number < 1 || !m_state.Covers(number) || IsExcluded(static_cast<int32_t>(number)))
            continue;
        Fill(filler, static_cast<int32_t>(number));
    }
    Pages = filler.onPage == 0 ? filler.current - 1 : filler.current;
}

int32_t CQVPeopleFilter::Slot(int32_t person, const char* procedure) const {
    if (!m_state.Covers(person))
        throw QVError(9, "Subscript out of range: person " + std::to_string(person),
                      std::string("CQVPeopleFilter.") + procedure);
    return person;
}

bool CQVPeopleFilter::ShowName(int32_t person, int32_t context) const {
    if (context < 0 || context >= ContextCount)
        throw QVError(9, "Subscript out of range: name context " + std::to_string(context),
                      "CQVPeopleFilter.ShowName");
    // The state is the row and the context the column of m_showName, so both must be in range;
    // SetState refuses other states for that reason.
    const int32_t state = m_state.Get(Slot(person, "ShowName"));
    return m_showName[static_cast<std::size_t>(state)][static_cast<std::size_t>(context)];
}

int32_t CQVPeopleFilter::GroupToContext(int32_t group) {
    switch (group) {
    case 4:
    case 5:
    case 9:
        return PrincipalBdb;
    case 6:
    case 7:
        return PrincipalMarr;
    default:
        return PrincipalOther;
    }
}

bool CQVPeopleFilter::ShowNameForGroup(int32_t person, int32_t group) const {
    return ShowName(person, GroupToContext(group));
}

int32_t CQVPeopleFilter::State(int32_t person) const {
    return m_state.Get(Slot(person, "State"));
}

// Changes the state alone: the page number, Records and PersonNumbers stay as they were. A caller
// that wants to restore the state has to read it with State first.
void CQVPeopleFilter::SetState(int32_t person, int32_t state) {
    if (state < IS || state > EL)
        throw QVError(5, "Invalid procedure call or argument: state " + std::to_string(state),
                      "CQVPeopleFilter.State");
    m_state.Set(Slot(person, "State"), state);
}

bool CQVPeopleFilter::IsIncluded(int32_t person) const {
    if (person < 1)
        return false;
    const int32_t state = m_state.Get(Slot(person, "IsIncluded"));
    return state == IS || state == IL;
}

bool CQVPeopleFilter::IsExcluded(int32_t person) const {
    if (person < 1)
        return true;
    const int32_t state = m_state.Get(Slot(person, "IsExcluded"));
    return state == ES || state == EL;
}

// Details and inclusion are independent, so an excluded person can still have full details. Unlike
// IsIncluded, this has no shortcut below 1, and a negative number raises error 9.
bool CQVPeopleFilter::HasFullDetails(int32_t person) const {
    const int32_t state = m_state.Get(Slot(person, "HasFullDetails"));
    return state == IS || state == ES;
}

bool CQVPeopleFilter::IsLimited(int32_t person) const {
    const int32_t state = m_state.Get(Slot(person, "IsLimited"));
    return state == IL || state == EL;
}

// Only values above 0 are pages, so test for that before building a link. After LoadPeople alone,
// included people have 0 while excluded people already have their reason code.
int32_t CQVPeopleFilter::PersonPage(int32_t person) const {
    return m_personPage.Covers(person) ? m_personPage.Get(person) : 0;
}

int32_t CQVPeopleFilter::NextPage(int32_t page) const {
    return page < 0 ? 0 : m_nextPage.Get(page);
}
