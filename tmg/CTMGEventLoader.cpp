/*
 * Finds and walks events in table "G" through the rows of table "E" that link people to them, and
 * copies the current rows into members such as EPer, GNum and EType. OpenTable must run first,
 * since it binds the fields to their cursors. The Find methods stop at the first matching event of
 * a person. SeekWitnesses with NextWitness, and SeekEvents with NextEvent, step through rows
 * instead; each walk records its own place, so other calls may move the shared cursors between
 * steps.
 */
#include "tmg/CTMGEventLoader.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGTagTypes.h"
#include "tmg/TableFields.h"

namespace {

std::string Trimmed(const DbfField& field) {
    return std::string(CStrings::Trim(field.Type() == 'M' ? field.Memo() : field.Text()));
}

// A blank date column becomes EmptyDate in the loaded members. GetBirthSortDate bypasses this and
// can return an empty string.
std::string DateValue(const DbfField& field) {
    std::string value = Trimmed(field);
    return value.empty() ? CTMGEventLoader::EmptyDate : value;
}

int32_t Whole(const DbfField& field) {
    return static_cast<int32_t>(field.Long());
}

} // namespace

// The destructor uses the database object, which therefore has to outlive the loader. Aliases are
// still empty for tables that OpenTable did not reach.
CTMGEventLoader::~CTMGEventLoader() {
    if (!m_db)
        return;
    for (const std::string* alias : {&m_witnessAlias, &m_eventAlias, &m_witness2Alias})
        if (!alias->empty())
            m_db->CloseTable(*alias);
}

void CTMGEventLoader::OpenTable(CTMGDB& db) {
    m_db = &db;
    m_dsid = db.DSID;

    m_witnessAlias = db.NewTempAlias() + ".";
    db.OpenTable("E", m_witnessAlias);
    const TableFields witnessFields(db, m_witnessAlias);
    m_witness = &db.GetTableHandle(m_witnessAlias);
    witnessFields.Required({{&m_ePer, "EPer"},
                            {&m_gNum, "GNum"},
                            {&m_wSentence, "WSentence"},
                            {&m_primary, "Primary"},
                            {&m_role, "Role"}});
    // Tables may lack these columns, so test IsValid before each read.
    witnessFields.Optional({{&m_witMemo, "WitMemo"}, {&m_sequence, "Sequence"}});

    m_eventAlias = db.NewTempAlias() + ".";
    db.OpenTable("G", m_eventAlias);
    const TableFields eventFields(db, m_eventAlias);
    m_event = &db.GetTableHandle(m_eventAlias);
    Select(*m_event, "ByRecNo");
    eventFields.Required({{&m_eType, "EType"},
                          {&m_per1, "Per1"},
                          {&m_per2, "Per2"},
                          {&m_eDate, "EDate"},
                          {&m_srtDate, "SrtDate"},
                          {&m_placeNum, "PlaceNum"},
                          {&m_eFoot, "EFoot"}});
    eventFields.Optional({{&m_gDsid, "DSID"}, {&m_recNo, "RecNo"}});

    // A second cursor on table "E" lets EventHasPerson search without moving the main witness
    // cursor.
    m_witness2Alias = db.NewTempAlias() + ".";
    db.OpenTable("E", m_witness2Alias);
    const TableFields witness2Fields(db, m_witness2Alias);
    m_witness2 = &db.GetTableHandle(m_witness2Alias);
    m_ePer2 = witness2Fields.Required("EPer");
}

void CTMGEventLoader::SetSkipExcludedWitnesses(bool skip) {
    m_skipExcluded = skip;
    // The marker follows MemoMode as it is during this call, so call this after OpenTable; without
    // a database the marker is "-" whatever the mode.
    m_marker = m_db && m_db->Text.MemoMode != 0 ? "--" : "-";
}

void CTMGEventLoader::Select(DbfCursor& cursor, std::string_view tag) {
    if (!CaseMap::Instance().EqualsIgnoreCase(cursor.TagName(), tag))
        m_db->SelectTagByHandle(cursor, tag);
}

void CTMGEventLoader::LoadWitnessFields() {
    EPer = Whole(m_ePer);
    GNum = Whole(m_gNum);
    WSentence = Trimmed(m_wSentence);
    Role = Trimmed(m_role);
    WitMemo = m_witMemo.IsValid() ? Trimmed(m_witMemo) : std::string();
    Primary = m_primary.True();
    // This compares with Per1 and Per2 of the event loaded last. LoadEventFields repeats the test,
    // so after both have run the flag is right in either order. With Per1 7 and Per2 9, person 12
    // is a witness and person 7 is not.
    Witness = EPer != Per1 && EPer != Per2;
}

void CTMGEventLoader::LoadEventFields() {
    EType = Whole(m_eType);
    Per1 = Whole(m_per1);
    Per2 = Whole(m_per2);
    EDate = DateValue(m_eDate);
    SrtDate = DateValue(m_srtDate);
    PlaceNum = Whole(m_placeNum);
    EFoot = Trimmed(m_eFoot);
    // Without a RecNo column the row's position in the table serves as its number.
    GRecNo = m_recNo.IsValid() ? Whole(m_recNo) : static_cast<int32_t>(m_event->RecNo());
    Witness = EPer != Per1 && EPer != Per2;
}

// A sentence is excluded when the text after its language prefix ("[L=ENGLISH]", of any
// length) begins with the marker. The prefix's length must not be assumed: the languages'
// names differ in length.
bool CTMGEventLoader::IsExcludedSentence(const std::string& sentence) const {
    std::string_view rest = sentence;
    if (rest.size() >= 3 && CaseMap::Instance().EqualsIgnoreCase(rest.substr(0, 3), "[L=")) {
        size_t close = rest.find(']');
        // A prefix that is never closed leaves no sentence to test, so the row is kept.
        if (close == std::string_view::npos)
            return false;
        rest.remove_prefix(close + 1);
    }
    // With marker "-", "[L=ENGLISH]-text" is excluded; with "--" it is not. No blanks are trimmed
    // after the prefix, so the marker must follow it directly.
    return rest.starts_with(m_marker);
}

// Stands the event cursor on the first undeleted row of the record number.
bool CTMGEventLoader::SeekFirstEvent(int32_t recNo) {
    for (auto r = m_event->Seek(static_cast<double>(recNo)); r == DbfCursor::Found;
         r = m_event->SeekNext(static_cast<double>(recNo)))
        if (!m_event->Deleted())
            return true;
    return false;
}

// On success both cursors stand on the matching pair of rows, so test and the caller can read the
// bound fields directly. The loaded members are not touched. Changing the tags or moving a cursor
// inside test would break the loops.
template <typename Test>
bool CTMGEventLoader::WalkPersonEvents(int32_t person, bool principalOnly, Test&& test) {
    Select(*m_witness, "EvByPer");
    Select(*m_event, "ByRecNo");
    const double key = person;
    for (auto r = m_witness->Seek(key); r == DbfCursor::Found; r = m_witness->SeekNext(key)) {
        // A row that is not marked primary links the person as something other than a principal;
        // principalOnly skips it.
        if (m_witness->Deleted() || (principalOnly && !m_primary.True()))
            continue;
        const double event = static_cast<double>(m_gNum.Long());
        for (auto e = m_event->Seek(event); e == DbfCursor::Found; e = m_event->SeekNext(event))
            if (!m_event->Deleted() && test())
                return true;
    }
    return false;
}

bool CTMGEventLoader::FindMarriage(int32_t person, int32_t spouse, const CTMGTagTypes& tagTypes) {
    bool found = WalkPersonEvents(person, true, [&] {
        // The spouse may be stored as either principal, so both columns are compared.
        return tagTypes.GetGroup(Whole(m_eType)) == CTMGTagTypes::GroupMarriage &&
               (Whole(m_per2) == spouse || Whole(m_per1) == spouse);
    });
    // The members are loaded after a match, so a failed search leaves the values of the previous
    // event in place. Check the result before using them.
    if (found) {
        LoadWitnessFields();
        LoadEventFields();
    }
    return found;
}

bool CTMGEventLoader::FindEventByGroup(int32_t person, const CTMGTagTypes& tagTypes,
                                       int32_t group) {
    bool found =
        WalkPersonEvents(person, true, [&] { return tagTypes.GetGroup(Whole(m_eType)) == group; });
    if (found) {
        LoadWitnessFields();
        LoadEventFields();
    }
    return found;
}

std::string CTMGEventLoader::GetBirthSortDate(int32_t person, const CTMGTagTypes& tagTypes) {
    bool found = WalkPersonEvents(person, true, [&] {
        return tagTypes.GetGroup(Whole(m_eType)) == CTMGTagTypes::GroupBirth;
    });
    // The cursor still stands on the birth event, so its sort date is read straight from the row
    // and the loaded members keep their values.
    return found ? Trimmed(m_srtDate) : std::string();
}

bool CTMGEventLoader::FindEventByType(int32_t person, int32_t other, int32_t tagType,
                                      bool principalOnly) {
    bool found = WalkPersonEvents(person, principalOnly, [&] {
        // Passing -1 as other accepts the event whoever its principals are.
        return Whole(m_eType) == tagType &&
               (other == -1 || Whole(m_per2) == other || Whole(m_per1) == other);
    });
    if (found) {
        LoadWitnessFields();
        LoadEventFields();
    }
    return found;
}

bool CTMGEventLoader::IsPrincipal(int32_t person, int32_t event) {
    Select(*m_witness, "EvByPer");
    const double key = person;
    // The first undeleted row linking the person to the event decides; later rows for the same
    // pair are not looked at.
    for (auto r = m_witness->Seek(key); r == DbfCursor::Found; r = m_witness->SeekNext(key))
        if (!m_witness->Deleted() && m_gNum.Long() == event)
            return m_primary.True();
    return false;
}

// Puts a shared cursor back on the walk's row after other methods have moved it or changed its
// tag. The tag comes first, because the SeekNext in Advance has to follow the walk's own index.
void CTMGEventLoader::Resume(DbfCursor& cursor, Walk& walk) {
    if (walk.AtEnd)
        return;
    Select(cursor, walk.Tag);
    // If the row can no longer be reached, the walk ends instead of going on from a wrong place.
    if (cursor.Current() != walk.RecNo && !cursor.Go(walk.RecNo))
        walk.AtEnd = true;
}

void CTMGEventLoader::Advance(DbfCursor& cursor, Walk& walk) {
    walk.AtEnd = cursor.SeekNext(static_cast<double>(walk.Key)) != DbfCursor::Found;
    walk.RecNo = cursor.Current();
}

// Only finds the starting row; the first NextWitness call loads it. A new call replaces the walk
// in progress.
void CTMGEventLoader::SeekWitnesses(std::string_view tagName, int32_t key) {
    Select(*m_witness, tagName);
    Select(*m_event, "ByRecNo");
    m_witnessWalk.Tag = m_witness->TagName();
    m_witnessWalk.Key = key;
    m_witnessWalk.AtEnd = m_witness->Seek(static_cast<double>(key)) != DbfCursor::Found;
    m_witnessWalk.RecNo = m_witness->Current();
}

bool CTMGEventLoader::NextWitness() {
    Resume(*m_witness, m_witnessWalk);
    Select(*m_event, "ByRecNo");
    while (!m_witnessWalk.AtEnd) {
        if (m_witness->Deleted()) {
            Advance(*m_witness, m_witnessWalk);
            continue;
        }
        LoadWitnessFields();
        // The search needs GNum from the witness row just loaded.
        bool found = SeekFirstEvent(GNum);
        if (found)
            LoadEventFields();
        // The walk moves on before the row is judged, so each continue below makes progress. After
        // a return the witness cursor is already past the row that the members describe.
        Advance(*m_witness, m_witnessWalk);
        // A row whose event is missing or deleted is passed over, not taken for the end of
        // the walk: the person's later events must not be lost.
        if (!found)
            continue;
        // A skipped row has already overwritten the members, so they are meaningful only when the
        // method returns true.
        if (m_skipExcluded && IsExcludedSentence(WSentence))
            continue;
        return true;
    }
    return false;
}

bool CTMGEventLoader::LoadEvent(int32_t recNo) {
    Select(*m_event, "ByRecNo");
    const double key = recNo;
    for (auto r = m_event->Seek(key); r == DbfCursor::Found; r = m_event->SeekNext(key)) {
        // Record numbers can repeat between data sets, so rows of another DSID are passed over
        // when the column exists.
        if (m_event->Deleted() || (m_gDsid.IsValid() && m_gDsid.Long() != m_dsid))
            continue;
        LoadEventFields();
        return true;
    }
    return false;
}

// Returns row positions, which GoWitnessRecord accepts. Without a Sequence column each row gets 0
// and the rows are added in index order, unsorted.
CSetLongSequence CTMGEventLoader::GetWitnessRecords(int32_t event) {
    CSetLongSequence records;
    Select(*m_witness, "ByGNum");
    const double key = event;
    for (auto r = m_witness->Seek(key); r == DbfCursor::Found; r = m_witness->SeekNext(key))
        if (!m_witness->Deleted())
            records.Add(static_cast<int32_t>(m_witness->RecNo()),
                        m_sequence.IsValid() ? Whole(m_sequence) : 0);
    if (m_sequence.IsValid())
        records.SortBySequence();
    return records;
}

CSetLong CTMGEventLoader::GetEventPeople(int32_t event) {
    CSetLong people;
    Select(*m_witness, "ByGNum");
    const double key = event;
    for (auto r = m_witness->Seek(key); r == DbfCursor::Found; r = m_witness->SeekNext(key))
        if (!m_witness->Deleted())
            people.Add(Whole(m_ePer));
    return people;
}

bool CTMGEventLoader::GoWitnessRecord(int32_t recNo) {
    // Numbers below 1 are refused before the cast, which would turn -1 into a huge record number.
    if (recNo < 1 || !m_witness->Go(static_cast<uint32_t>(recNo)))
        return false;
    // Loads no event, so Witness reflects the event loaded last; load the matching event before or
    // after this call.
    LoadWitnessFields();
    return true;
}

bool CTMGEventLoader::EventHasPerson(int32_t event, int32_t person) {
    Select(*m_witness2, "ByGNum");
    const double key = event;
    // The search stops at the first undeleted row for the person, whether principal or witness.
    for (auto r = m_witness2->Seek(key); r == DbfCursor::Found; r = m_witness2->SeekNext(key))
        if (!m_witness2->Deleted() && m_ePer2.Long() == person)
            return true;
    return false;
}

void CTMGEventLoader::SeekEvents(std::string_view tagName, int32_t key) {
    Select(*m_event, tagName);
    m_eventWalk.Tag = m_event->TagName();
    m_eventWalk.Key = key;
    m_eventWalk.AtEnd = m_event->Seek(static_cast<double>(key)) != DbfCursor::Found;
    m_eventWalk.RecNo = m_event->Current();
}

bool CTMGEventLoader::NextEvent() {
    Resume(*m_event, m_eventWalk);
    // Deleted rows are stepped over with Advance so that the recorded place moves along with the
    // cursor.
    while (!m_eventWalk.AtEnd && m_event->Deleted())
        Advance(*m_event, m_eventWalk);
    if (m_eventWalk.AtEnd)
        return false;
    // Fields are copied before Advance, which moves the cursor off this row.
    LoadEventFields();
    Advance(*m_event, m_eventWalk);
    return true;
}
