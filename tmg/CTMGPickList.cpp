/*
 * Builds a searchable list of all names whose person can be loaded, either by walking the TMG name
 * table or by reading back the pick list table written on an earlier run. Both ways end in
 * SetRows, which sorts the rows by search key and adds an index of row positions by reference ID.
 * Name searches use the sorted rows, while number searches, parent walks and name lookups go
 * through the index. OpenOrBuild has to succeed before any of these find something, and Show calls
 * it itself. Search results and RowsOf point into the list, so they hold only until the rows are
 * replaced.
 */
#include "tmg/CTMGPickList.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"
#include "platform/xbase/DbfTable.h"
#include "platform/xbase/DbfWriter.h"
#include "tmg/CTMGCrossIndex.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGStyleFormatter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

namespace {

// The empty TMG date value: people without a birth date sort first among equal names.
constexpr std::string_view EmptyDateValue = "100000000030000000000";
constexpr size_t BirthKeyLength = 14;

// An empty text is not a number, so a blank target is searched as a name. The unsigned char
// parameter matters because isdigit is undefined for negative values, which the bytes of accented
// letters can be.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The pick list table's character fields and their widths.
constexpr size_t DateWidth = 30;
constexpr size_t LivingWidth = 1;
constexpr size_t KeyWidth = 64;
constexpr uint32_t MemoBlockSize = 40;

// The TMG tables whose changes the pick list follows: people and their names.
constexpr std::string_view SourceTables[] = {"$", "N", "ND", "NPV", "NPT"};

// Only blanks at the end go, since those are the padding of a character field; leading ones are
// part of the value.
std::string TrimmedRight(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

// A value as a character field of width characters holds it.
std::string Fit(std::string_view text, size_t width) {
    return TrimmedRight(Utf8::Substr(text, 0, width));
}

// Parent numbers below 1 mean no parent and give 0 without a lookup.
int32_t RefIDOf(const CTMGCrossIndex& refIds, int32_t perNo) {
    int32_t refId = 0;
    if (perNo >= 1)
        refIds.Lookup(perNo, refId);
    return refId;
}

} // namespace

std::string CTMGPickList::SearchResult::StatusText() const {
    return std::to_string(Rows.size()) + " names found." + (MaxReached ? " Max reached." : "");
}

CTMGPickList::CTMGPickList(DialogFactory makeDialog) : m_makeDialog(std::move(makeDialog)) {}

CTMGPickList::~CTMGPickList() = default;

void CTMGPickList::OpenOrBuild(CTMGDB& db) {
    // An open list is used again without a new date check.
    if (m_built)
        return;
    try {
        if (NeedsRebuild(db))
            Build(db);
        else
            OpenExisting(db);
    } catch (QVError& error) {
        // No partial list may stay behind a failure. m_built is still false here, so the next call
        // tries again from the start.
        m_rows.clear();
        m_byRefID.clear();
        throw error.PassOn("CTMGPickList", "OpenOrBuild");
    }
    m_built = true;
}

std::string CTMGPickList::TableFile(const CTMGDB& db) {
    return db.ProjectPath(db.FilePrefix() + "Pick" + std::to_string(db.DSID) + ".dbf");
}

bool CTMGPickList::NeedsRebuild(const CTMGDB& db) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The error_code form does not throw, so a missing pick list table is an ordinary answer:
    // rebuild.
    const fs::file_time_type built = fs::last_write_time(TableFile(db), error);
    if (error)
        return true;
    for (std::string_view suffix : SourceTables) {
        // A source table whose time cannot be read is passed over and does not force a rebuild.
        // The next call sets the error code anew, so one absent table does not hide a change in
        // those after it.
        const fs::file_time_type changed = fs::last_write_time(
            db.ProjectPath(db.FilePrefix() + std::string(suffix) + ".dbf"), error);
        if (!error && changed > built)
            return true;
    }
    return false;
}

void CTMGPickList::Build(CTMGDB& db) {
    // The formatter is shared with the name loader, which uses its styles in FormatName; the
    // styles are loaded before the first name is read.
    auto formatter = std::make_shared<CTMGStyleFormatter>();
    formatter->LoadStyles(db);
    CTMGNameLoader names(formatter);
    names.OpenTable(db, false);
    if (db.VersionMajor > 4)
        names.SetLoadSortNames(true);
    CTMGPersonLoader people;
    people.OpenTable(db);
    CTMGCrossIndex refIds;
    if (db.VersionMajor > 4)
        refIds.BuildPersonRefIDs(db);

    const CaseMap& cases = CaseMap::Instance();
    std::vector<Row> rows;
    names.MoveFirst();
    while (names.MoveNext()) {
        // A name whose person record cannot be loaded gets no row. For the others the loader now
        // holds the person that the fields below are taken from.
        if (!people.LoadPerson(names.NPer))
            continue;
        const std::string birth(CStrings::Trim(people.PBirth));
        const std::string birthKey = birth.empty() ? std::string(EmptyDateValue) : birth;
        Row row;
        row.RefID = people.Ref_ID;
        row.Primary = names.Primary;
        row.Father = RefIDOf(refIds, people.Father);
        row.Mother = RefIDOf(refIds, people.Mother);
        // As the table's fields hold them, so that the list is the same built or opened.
        row.PBirth = Fit(people.PBirth, DateWidth);
        row.PDeath = Fit(people.PDeath, DateWidth);
        row.Living = Fit(people.Living, LivingWidth);
        // Code 1 sorts below every printable character, so all rows of "SMITH, ANN" come before
        // "SMITH, ANNA" whatever their birth dates, and equal names follow by birth. The 64
        // characters hold a name of up to 49 with the full 14 of the date (49 + 1 + 14); a name of
        // 55 leaves room for 8 of them.
        row.IndxName =
            Fit(cases.Upper(names.FormatName(1)) + '\x01' + birthKey.substr(0, BirthKeyLength),
                KeyWidth);
        row.PickName = names.FormatName(2);
        rows.push_back(std::move(row));
    }
    // The table is written before SetRows, because the rows are moved away there. The file
    // therefore keeps the name table's order, and OpenExisting sorts after reading, with the same
    // result among equal keys.
    CreateTable(db, rows, db.GetTableHandle(people.TableAlias()).Table().LanguageDriver());
    SetRows(std::move(rows));
}

void CTMGPickList::CreateTable(const CTMGDB& db, const std::vector<Row>& rows,
                               uint8_t languageDriver) {
    // AddRow below passes its values by position, so a field added or moved here has to be added
    // or moved there too, and read in OpenExisting.
    DbfWriter table(DbfWriter::Format::FoxPro2, {{"REF_ID", 'N', 10},
                                                 {"PRIMARY", 'L', 1},
                                                 {"FATHER", 'N', 10},
                                                 {"MOTHER", 'N', 10},
                                                 {"PBIRTH", 'C', DateWidth},
                                                 {"PDEATH", 'C', DateWidth},
                                                 {"LIVING", 'C', LivingWidth},
                                                 {"INDXNAME", 'C', KeyWidth},
                                                 {"PICKNAME", 'M', 10}});
    table.SetMemoBlockSize(MemoBlockSize);
    // The TMG tables' own code page holds every character of their names.
    table.SetLanguageDriver(languageDriver);
    for (const Row& row : rows)
        table.AddRow({false,
                      {std::to_string(row.RefID), row.Primary ? "T" : "F",
                       std::to_string(row.Father), std::to_string(row.Mother), row.PBirth,
                       row.PDeath, row.Living, row.IndxName, row.PickName}});
    try {
        table.Write(TableFile(db));
    } catch (const QVError&) {
        // Not written: the list in memory serves this search, so it still opens.
    }
}

void CTMGPickList::OpenExisting(CTMGDB& db) {
    const std::string file = TableFile(db);
    std::vector<Row> rows;
    db.Checked(
        "opening ",
        [&] {
            const std::shared_ptr<DbfTable> table = DbfTable::Open(file);
            // Fields are found by name, so the reading does not depend on their order in the file.
            const int refId = table->RequireField("REF_ID");
            const int primary = table->RequireField("PRIMARY");
            const int father = table->RequireField("FATHER");
            const int mother = table->RequireField("MOTHER");
            const int pbirth = table->RequireField("PBIRTH");
            const int pdeath = table->RequireField("PDEATH");
            const int living = table->RequireField("LIVING");
            const int indxName = table->RequireField("INDXNAME");
            const int pickName = table->RequireField("PICKNAME");
            rows.reserve(table->RecordCount());
            // Record numbers run from 1 to RecordCount inclusive.
            for (uint32_t record = 1; record <= table->RecordCount(); ++record) {
                if (table->Deleted(record))
                    continue;
                Row row;
                row.RefID = static_cast<int32_t>(table->Long(record, refId));
                row.Primary = table->Logical(record, primary);
                row.Father = static_cast<int32_t>(table->Long(record, father));
                row.Mother = static_cast<int32_t>(table->Long(record, mother));
                // Character fields come back padded with blanks to their width. Trimming them
                // gives the same values that Fit produced in Build, which keeps the key order and
                // the comparisons alike. The memo below has no such padding and is taken as it is.
                row.PBirth = TrimmedRight(table->Text(record, pbirth));
                row.PDeath = TrimmedRight(table->Text(record, pdeath));
                row.Living = TrimmedRight(table->Text(record, living));
                row.IndxName = TrimmedRight(table->Text(record, indxName));
                row.PickName = table->Text(record, pickName);
                rows.push_back(std::move(row));
            }
        },
        file);
    SetRows(std::move(rows));
}

void CTMGPickList::SetRows(std::vector<Row> rows) {
    // Stable: equal keys keep the name table's person order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.IndxName < b.IndxName; });
    m_rows = std::move(rows);
    // The index holds positions in the sorted list, so it can only be filled after the sort and
    // has to be redone whenever m_rows changes. Rows with the reference IDs 7, 3, 7 give the index
    // 1, 0, 2. Being stable, the second sort leaves the names of one person in search key order.
    m_byRefID.resize(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_byRefID[i] = i;
    std::stable_sort(m_byRefID.begin(), m_byRefID.end(),
                     [this](size_t a, size_t b) { return m_rows[a].RefID < m_rows[b].RefID; });
}

int32_t CTMGPickList::Show(CTMGDB& db, int32_t maxNames) {
    // Names or a window that cannot be made ready end the search as if nothing was chosen.
    try {
        OpenOrBuild(db);
        // The window is made once and kept, so its limit is set only here and maxNames is ignored
        // in later calls.
        if (!m_dialog) {
            if (!m_makeDialog)
                return 0;
            m_dialog = m_makeDialog(*this);
            m_dialog->SetMaxNames(maxNames);
        }
    } catch (const std::exception&) {
        return 0;
    }
    // Only the result 1 counts as a choice; every other way of closing the window clears the name
    // and returns 0.
    if (m_dialog->ShowModal() == 1) {
        m_pickedName = m_dialog->PickedName();
        return m_dialog->PickedID();
    }
    m_pickedName.clear();
    return 0;
}

std::string CTMGPickList::SearchKey(std::string_view target) {
    const std::string upper = CaseMap::Instance().Upper(target);
    // Only the first comma divides the text; later ones stay in the second part, so "a , b , c"
    // becomes "A, B , C". A target of "smith," gives "SMITH, " with its blank, which finds Smiths
    // with any given name but not "SMITHSON, JOHN", while plain "smith" finds both.
    const size_t comma = upper.find(',');
    if (comma == std::string::npos)
        return std::string(CStrings::Trim(upper));
    const std::string_view text = upper;
    return std::string(CStrings::Trim(text.substr(0, comma))) + ", " +
           std::string(CStrings::Trim(text.substr(comma + 1)));
}

std::vector<const CTMGPickList::Row*> CTMGPickList::RowsOf(int32_t refId) const {
    std::vector<const Row*> rows;
    auto at = std::lower_bound(m_byRefID.begin(), m_byRefID.end(), refId,
                               [this](size_t i, int32_t id) { return m_rows[i].RefID < id; });
    // The index keeps equal IDs together, so the walk ends at the first other ID. A primary name
    // is put in front and the others are appended, which leaves them in search key order.
    for (; at != m_byRefID.end() && m_rows[*at].RefID == refId; ++at)
        rows.insert(m_rows[*at].Primary ? rows.begin() : rows.end(), &m_rows[*at]);
    return rows;
}

std::string CTMGPickList::NameOf(int32_t refId) const {
    const std::vector<const Row*> rows = RowsOf(refId);
    // RowsOf puts the primary name first; a person without one is shown by the first name in key
    // order.
    return rows.empty() ? std::string() : rows.front()->PickName;
}

// Walks up the parents with a stack instead of recursion. The set of persons seen keeps each from
// being visited twice, so the walk ends even if the records form a loop, and ancestors reached by
// several lines cost nothing extra. The person itself is not tested, only parents are, so nobody
// descends from himself unless the records loop.
bool CTMGPickList::DescendsFrom(int32_t ancestor, int32_t person) const {
    std::vector<int32_t> waiting{person};
    std::set<int32_t> seen{person};
    while (!waiting.empty()) {
        const int32_t next = waiting.back();
        waiting.pop_back();
        const std::vector<const Row*> rows = RowsOf(next);
        // A parent who has no name in the list ends that line; the other lines go on.
        if (rows.empty())
            continue;
        for (const int32_t parent : {rows.front()->Father, rows.front()->Mother}) {
            if (parent == ancestor)
                return true;
            if (parent > 0 && seen.insert(parent).second)
                waiting.push_back(parent);
        }
    }
    return false;
}

CTMGPickList::SearchResult CTMGPickList::Search(std::string_view target, int32_t maxNames) const {
    SearchResult result;
    // Returns false once the list is full, which ends the caller's loop. MaxReached is set only
    // when a further match is refused: with a limit of 100, exactly 100 matches leave it false and
    // the 101st sets it.
    auto add = [&](const Row& row) {
        if (static_cast<int32_t>(result.Rows.size()) >= maxNames) {
            result.MaxReached = true;
            return false;
        }
        result.Rows.push_back(&row);
        return true;
    };
    const std::string_view trimmed = CStrings::Trim(target);
    if (AllDigits(trimmed)) {
        // Nine digits give at most 999999999, so neither stol nor the 32-bit value can overflow.
        const int32_t refId = static_cast<int32_t>(std::stol(std::string(trimmed.substr(0, 9))));
        auto at = std::lower_bound(m_byRefID.begin(), m_byRefID.end(), refId,
                                   [this](size_t i, int32_t id) { return m_rows[i].RefID < id; });
        for (; at != m_byRefID.end() && m_rows[*at].RefID == refId; ++at)
            if (!add(m_rows[*at]))
                break;
        return result;
    }
    const std::string key = SearchKey(target);
    // In the sorted list all keys that begin with the search key stand in one run, and lower_bound
    // finds its start. An empty key begins every row, so a blank target lists the names from the
    // top up to the limit.
    auto it =
        std::lower_bound(m_rows.begin(), m_rows.end(), key,
                         [](const Row& row, const std::string& k) { return row.IndxName < k; });
    for (; it != m_rows.end() && it->IndxName.starts_with(key); ++it)
        if (!add(*it))
            break;
    return result;
}
