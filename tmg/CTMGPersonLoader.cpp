/*
 * Keeps one current person from table "$" and reaches that person by indexed lookup or by a walk
 * over the rows. Lookups by person number try the current person, then the remembered copies, and
 * only then the table; LoadFields decodes a row and Remember keeps the result. All methods share
 * one cursor and its selected index, so a lookup or a listing of children in the middle of a
 * MoveFirst and MoveNext walk moves the walk's position. OpenTable must come before any reading.
 * GetChildren and GetCoParents work from the Per_No and Sex of the current person.
 */
#include "tmg/CTMGPersonLoader.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "foundation/Utility.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGTagTypes.h"
#include "tmg/TableFields.h"

#include <algorithm>
#include <array>

namespace {

std::string Trimmed(const DbfField& field) {
    return std::string(CStrings::Trim(field.Text()));
}

// A blank column becomes EmptyDate, so PBirth and PDeath hold a date string after every full load.
std::string DateValue(const DbfField& field) {
    std::string value = Trimmed(field);
    return value.empty() ? CTMGPersonLoader::EmptyDate : value;
}

int32_t Whole(const DbfField& field) {
    return static_cast<int32_t>(field.Long());
}

} // namespace

// OpenTable sets m_db before the table is open, so m_table is tested too: if opening throws, there
// is no cursor to close.
CTMGPersonLoader::~CTMGPersonLoader() {
    if (m_db && m_table)
        m_db->CloseTable(m_alias);
}

void CTMGPersonLoader::OpenTable(CTMGDB& db) {
    m_db = &db;
    m_dsid = db.DSID;
    m_alias = db.NewTempAlias() + ".";
    db.OpenTable("$", m_alias);
    const TableFields fields(db, m_alias);
    m_table = &db.GetTableHandle(m_alias);
    fields.Required({{&m_perNo, "Per_No"},
                     {&m_father, "Father"},
                     {&m_mother, "Mother"},
                     {&m_lastEdit, "Last_Edit"},
                     {&m_reference, "Reference"},
                     {&m_spoulast, "Spoulast"},
                     {&m_scbuff, "Scbuff"},
                     {&m_pbirth, "Pbirth"},
                     {&m_pdeath, "Pdeath"},
                     {&m_sex, "Sex"},
                     {&m_living, "Living"},
                     {&m_birthOrder, "Birthorder"},
                     {&m_multiBirth, "Multibirth"},
                     {&m_adopted, "Adopted"},
                     {&m_anceInt, "Ance_Int"},
                     {&m_descInt, "Desc_Int"}});
    // Both columns may be absent. Ref_ID then falls back to Per_No, and without DSID every row
    // counts as part of the open data set.
    fields.Optional({{&m_refId, "Ref_ID"}, {&m_dsidField, "DSID"}});
    // Must be set before SetCustomFlagField, which otherwise only stores the name. A custom field
    // chosen before opening is looked up by that call.
    m_open = true;
    m_remembered.Clear();
    SetCustomFlagField(m_customFlagName);

    // The three lists are sized for all flags the database reports, while m_flagCount is the
    // number GetFlagFields returned. Loops run to m_flagCount, and m_flagFields is filled in the
    // same order so that one index serves all four lists.
    const int room = db.GetFlagCount(false);
    m_flagLabels.assign(static_cast<size_t>(room), "");
    m_flagNames.assign(static_cast<size_t>(room), "");
    m_flagValues.assign(static_cast<size_t>(room), "");
    m_flagCount = db.GetFlagFields(m_flagLabels, m_flagNames, m_flagValues, room, 2);
    m_flagFields.clear();
    for (int i = 0; i < m_flagCount; ++i)
        m_flagFields.push_back(fields.Required(m_flagNames[Slot(i)]));
}

// Remembered people carry a CustomFlag read from the former column, so they are dropped on each
// change. Once the table is open, a name it does not have is cleared, and later loads give an
// empty CustomFlag.
void CTMGPersonLoader::SetCustomFlagField(const std::string& fieldName) {
    m_customFlagName = fieldName;
    m_customFlag = DbfField();
    m_remembered.Clear();
    if (!m_open)
        return;
    if (!fieldName.empty() && m_db->FieldExists(m_alias + fieldName))
        m_customFlag = m_db->GetField(m_alias + fieldName);
    else
        m_customFlagName.clear();
}

std::string CTMGPersonLoader::flag(std::string_view label) const {
    std::string value;
    for (int i = 0; i < m_flagCount; ++i)
        if (CaseMap::Instance().EqualsIgnoreCase(m_flagLabels[Slot(i)], label))
            value = m_flagValues[Slot(i)];
    return value;
}

int CTMGPersonLoader::FlagIndex(std::string_view field) const {
    for (int i = 0; i < m_flagCount; ++i)
        if (CaseMap::Instance().EqualsIgnoreCase(m_flagNames[Slot(i)], field))
            return i;
    return -1;
}

void CTMGPersonLoader::LoadFields() {
    Per_No = Whole(m_perNo);
    // Per_No has to be read first, because it stands in for a missing Ref_ID column.
    Ref_ID = m_refId.IsValid() ? Whole(m_refId) : Per_No;
    Father = Whole(m_father);
    Mother = Whole(m_mother);
    Last_Edit = Trimmed(m_lastEdit);
    DSID = m_dsidField.IsValid() ? Whole(m_dsidField) : 0;
    Reference = Trimmed(m_reference);
    Spoulast = m_spoulast.Text();
    Scbuff = m_scbuff.Text();
    PBirth = DateValue(m_pbirth);
    PDeath = DateValue(m_pdeath);
    Sex = m_sex.Text();
    Living = m_living.Text();
    BirthOrder = Trimmed(m_birthOrder);
    MultiBirth = m_multiBirth.Text();
    Adopted = m_adopted.Text();
    Ance_Int = m_anceInt.Text();
    Desc_Int = m_descInt.Text();
    CustomFlag = m_customFlag.IsValid() ? m_customFlag.Text() : std::string();
    for (int i = 0; i < m_flagCount; ++i)
        m_flagValues[Slot(i)] = m_flagFields[Slot(i)].Text();
}

// Selects the index only when another one is active, comparing tag names without regard to case.
void CTMGPersonLoader::OrderBy(std::string_view tag) {
    if (!CaseMap::Instance().EqualsIgnoreCase(m_table->TagName(), tag))
        m_db->SelectTagByHandle(*m_table, tag);
}

bool CTMGPersonLoader::BelongsToDataSet() const {
    return !m_dsidField.IsValid() || m_dsidField.Long() == m_dsid;
}

// Per_No is cleared first, so a failed lookup leaves no current person although the other fields
// keep their old values. Several rows can share a key; deleted rows and those of other data sets
// are stepped over until one qualifies.
bool CTMGPersonLoader::LoadByTag(std::string_view tagName, int32_t key) {
    Per_No = 0;
    if (key < 1)
        return false;
    OrderBy(tagName);
    const double value = key;
    for (auto r = m_table->Seek(value); r == DbfCursor::Found; r = m_table->SeekNext(value)) {
        if (!m_table->Deleted() && BelongsToDataSet()) {
            // A row loaded by number lately is not decoded again (relatives are looked up by
            // reference ID for every record that names them).
            if (const Remembered* remembered = RememberedRow())
                TakeRemembered(*remembered);
            else
                LoadFields();
            return true;
        }
    }
    return false;
}

bool CTMGPersonLoader::LoadPerson(int32_t perNo) {
    // The current person is answered without reading; 0 is never a current person, so a
    // failed load is not taken for a load of person 0.
    if (perNo == Per_No && Per_No > 0)
        return true;
    if (Recall(perNo))
        return true;
    if (!LoadByTag(m_db->PersonTablePerNoIndex, perNo))
        return false;
    // A slot is found by person number, so a row is kept only when its own Per_No equals the
    // number asked for.
    if (Per_No == perNo)
        Remember();
    return true;
}

// The slot may have been filled for another person, hence the comparison of Per_No. Numbers below
// 1 are refused beforehand, since an empty slot has Per_No 0 and would match a request for 0.
bool CTMGPersonLoader::Recall(int32_t perNo) {
    const Remembered* r = perNo < 1 ? nullptr : m_remembered.Peek(static_cast<std::size_t>(perNo));
    if (!r || r->Per_No != perNo)
        return false;
    // The cursor stands where a read would leave it: some callers read further fields of the
    // loaded person's row.
    OrderBy(m_db->PersonTablePerNoIndex);
    m_table->Go(r->Record);
    TakeRemembered(*r);
    return true;
}

// Decodes only the person number of the cursor's row. The record number must agree as well, so
// that another row with the same person number is not answered with the remembered one.
const CTMGPersonLoader::Remembered* CTMGPersonLoader::RememberedRow() const {
    const int32_t perNo = Whole(m_perNo);
    const Remembered* r = perNo < 1 ? nullptr : m_remembered.Peek(static_cast<std::size_t>(perNo));
    return r && r->Per_No == perNo && r->Record == m_table->Current() ? r : nullptr;
}

// FlagValues holds m_flagCount entries, which fit into m_flagValues because OpenTable sized that
// list.
void CTMGPersonLoader::TakeRemembered(const Remembered& r) {
    Per_No = r.Per_No;
    Ref_ID = r.Ref_ID;
    Father = r.Father;
    Mother = r.Mother;
    DSID = r.DSID;
    Last_Edit = r.Last_Edit;
    Reference = r.Reference;
    Spoulast = r.Spoulast;
    Scbuff = r.Scbuff;
    PBirth = r.PBirth;
    PDeath = r.PDeath;
    Sex = r.Sex;
    Living = r.Living;
    BirthOrder = r.BirthOrder;
    MultiBirth = r.MultiBirth;
    Adopted = r.Adopted;
    Ance_Int = r.Ance_Int;
    Desc_Int = r.Desc_Int;
    CustomFlag = r.CustomFlag;
    std::copy(r.FlagValues.begin(), r.FlagValues.end(), m_flagValues.begin());
}

// Call it while the cursor still stands on the row just loaded, because Record is taken from the
// cursor. After MoveNext the cursor is already one row further.
void CTMGPersonLoader::Remember() {
    Remembered& r = m_remembered.SlotFor(static_cast<std::size_t>(Per_No));
    r.Per_No = Per_No;
    r.Record = m_table->Current();
    r.Ref_ID = Ref_ID;
    r.Father = Father;
    r.Mother = Mother;
    r.DSID = DSID;
    r.Last_Edit = Last_Edit;
    r.Reference = Reference;
    r.Spoulast = Spoulast;
    r.Scbuff = Scbuff;
    r.PBirth = PBirth;
    r.PDeath = PDeath;
    r.Sex = Sex;
    r.Living = Living;
    r.BirthOrder = BirthOrder;
    r.MultiBirth = MultiBirth;
    r.Adopted = Adopted;
    r.Ance_Int = Ance_Int;
    r.Desc_Int = Desc_Int;
    r.CustomFlag = CustomFlag;
    r.FlagValues.assign(m_flagValues.begin(),
                        m_flagValues.begin() + static_cast<std::ptrdiff_t>(m_flagCount));
}

// Falling back to the person-number index agrees with LoadFields, which sets Ref_ID to Per_No when
// the column is absent.
bool CTMGPersonLoader::LoadPersonByID(int32_t refId) {
    return LoadByTag(m_refId.IsValid() ? std::string_view("Ref_ID") : m_db->PersonTablePerNoIndex,
                     refId);
}

// Only places the cursor; no person is loaded until MoveNext or MoveNextQuick.
bool CTMGPersonLoader::MoveFirst() {
    OrderBy(m_db->PersonTablePerNoIndex);
    return m_table->Top();
}

// Stands on the next row of the data set from the current one; false at the end.
bool CTMGPersonLoader::TakeCurrentRow() {
    while (!m_table->Eof() && (m_table->Deleted() || !BelongsToDataSet()))
        m_table->Skip();
    if (!m_table->Eof())
        return true;
    // At the end of the table no person is current, so a later LoadPerson cannot be answered from
    // the last one walked.
    Per_No = 0;
    return false;
}

// The cursor skips on after loading, so the fields describe the row before the one it stands on.
void CTMGPersonLoader::MoveNext(bool& found) {
    found = TakeCurrentRow();
    if (!found)
        return;
    LoadFields();
    m_table->Skip();
}

bool CTMGPersonLoader::MoveNextQuick() {
    if (!TakeCurrentRow())
        return false;
    Per_No = Whole(m_perNo);
    Ref_ID = m_refId.IsValid() ? Whole(m_refId) : Per_No;
    // Without a custom flag column this gives "0", whereas LoadFields gives an empty string. All
    // columns not set here keep the values of an earlier load.
    CustomFlag = m_customFlag.IsValid() ? m_customFlag.Text() : std::string("0");
    m_table->Skip();
    return true;
}

// Sex decides the side: for "M" the father index finds the children and the Mother column is
// compared with otherParent, for "F" the reverse. Any other value gives an empty set. The chosen
// index stays selected afterwards.
CSetLong CTMGPersonLoader::GetChildren(int32_t otherParent) {
    CSetLong children;
    if (Per_No <= 0)
        return children;
    const DbfField* other = nullptr;
    if (Sex == "M") {
        OrderBy("PERBYFAT");
        other = &m_mother;
    } else if (Sex == "F") {
        OrderBy("PERBYMOT");
        other = &m_father;
    } else {
        return children;
    }
    const double key = Per_No;
    for (auto r = m_table->Seek(key); r == DbfCursor::Found; r = m_table->SeekNext(key))
        if (!m_table->Deleted() && (otherParent == -1 || Whole(*other) == otherParent))
            children.Add(Whole(m_perNo));
    return children;
}

// Collects partners in two passes, first from the children's rows, then from the person's events.
// Each partner's index in coParents also picks the slot in keys that holds the date to sort by.
CSetLong CTMGPersonLoader::GetCoParents(CTMGEventLoader& eventLoader, const CTMGTagTypes& tagTypes,
                                        bool includeMarriages, int16_t spouseTagType) {
    constexpr int32_t KeyCount = 65;
    CSetLong coParents;
    if (Per_No <= 0 || (Sex != "M" && Sex != "F"))
        return coParents;
    std::array<std::string, KeyCount> keys;
    // The best candidate of a key: the lowest rank, then the earliest date.
    auto offer = [&](int32_t index, const std::string& rank, const std::string& date) {
        // Missing dates are not offered, so a partner known only from undated records keeps an
        // empty key.
        if (index < 0 || index >= KeyCount || date.empty() || date == EmptyDate)
            return;
        // The rank comes first in the text and so outweighs the date: "1" with 1900 gives "11900",
        // which is less than "31850" from a child born in 1850. Within one rank the earlier date
        // wins.
        std::string candidate = rank + date;
        std::string& key = keys[static_cast<size_t>(index)];
        if (key.empty() || candidate < key)
            key = candidate;
    };

    const bool male = Sex == "M";
    OrderBy(male ? "PERBYFAT" : "PERBYMOT");
    const double key = Per_No;
    for (auto r = m_table->Seek(key); r == DbfCursor::Found; r = m_table->SeekNext(key)) {
        if (m_table->Deleted())
            continue;
        // A row found through the index must name this person as father or mother. If it names
        // neither, the index no longer matches the table, and the work stops with an error instead
        // of listing wrong partners.
        if (Whole(m_father) != Per_No && Whole(m_mother) != Per_No)
            throw QVError(QVErrorNumber::General,
                          "Index error for person #" + std::to_string(Ref_ID) +
                              ". Try using TMG's Reindex command.",
                          Utility::ErrorSourceText("CTMGPersonLoader", "GetCoParents", ""));
        const int32_t child = Whole(m_perNo);
        // Children of the same partner share one slot, so births in 1853 and 1850 leave "31850"
        // there.
        const int32_t index = coParents.AddUnique(male ? Whole(m_mother) : Whole(m_father));
        offer(index, "3", eventLoader.GetBirthSortDate(child, tagTypes));
    }

    if (includeMarriages || spouseTagType > 0) {
        eventLoader.SeekWitnesses("EvByPer", Per_No);
        while (eventLoader.NextWitness()) {
            const int32_t type = eventLoader.EType;
            const bool spouseEvent = type == spouseTagType;
            const bool marriage = includeMarriages &&
                                  tagTypes.GetGroup(type) == CTMGTagTypes::GroupMarriage &&
                                  !tagTypes.IsExcluded(type);
            // An event counts only through a primary row in which the person is not a mere
            // witness. An event of spouseTagType needs no marriage group and is not tested for
            // exclusion.
            if (!(spouseEvent || marriage) || !eventLoader.Primary || eventLoader.Witness)
                continue;
            // Stays 0 when neither principal is someone else, which enters the unknown partner
            // into the set.
            int32_t other = 0;
            if (eventLoader.Per1 != Per_No && eventLoader.Per1 != 0)
                other = eventLoader.Per1;
            else if (eventLoader.Per2 != Per_No && eventLoader.Per2 != 0)
                other = eventLoader.Per2;
            offer(coParents.AddUnique(other), spouseEvent ? "1" : "2", eventLoader.SrtDate);
        }
    }

    // Fewer than two partners need no sorting, and more than 63 stay in the order they were found.
    // The rank has served to choose each partner's date and is cut off before sorting: "21900"
    // becomes "1900".
    const int32_t count = coParents.Count();
    if (count >= 2 && count <= 63) {
        for (int32_t i = 0; i < count; ++i)
            if (!keys[static_cast<size_t>(i)].empty())
                keys[static_cast<size_t>(i)].erase(0, 1);
        coParents.SortByKeys(std::span<const std::string>(keys.data(), static_cast<size_t>(count)));
    }
    return coParents;
}
