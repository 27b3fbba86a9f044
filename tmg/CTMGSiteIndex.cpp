/*
 * Gathers index entries in a work table, orders them by sort key and reads them back, naming each
 * row through the name loader. Create comes first, then the appends, CreateIndex, MoveFirst and
 * repeated MoveNext. GetName works on the row that MoveNext loaded last, and GetSurnamePart on
 * what GetName left in the loader. With a recorder set, appended rows leave through it and the
 * table stays as it was.
 */
#include "tmg/CTMGSiteIndex.h"

#include "platform/base/QVError.h"
#include "platform/xbase/DbfCursor.h"
#include "platform/xbase/DbfTable.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/TMGWideKey.h"

namespace {
// These follow the column order in Create, since the fields are bound by position; a column added
// in the middle shifts the numbers after it.
constexpr int TypeField = 0, NPerField = 1, RecNoField = 2, SortKeyField = 3;
}

CTMGSiteIndex::CTMGSiteIndex() = default;
CTMGSiteIndex::~CTMGSiteIndex() = default;

bool CTMGSiteIndex::Create(CTMGDB& db, CTMGNameLoader& nameLoader) {
    m_db = &db;
    m_nameLoader = &nameLoader;
    // Drops the cursor on the former table before m_table lets go of it.
    m_cursor.reset();
    m_table = db.Checked("creating index table", [&] {
        // The key column holds 96 units of two bytes, 192 bytes in all.
        return DbfTable::CreateWork(m_filePrefix, {{"TYPE", 'N', 2, 0},
                                                   {"NPER", 'N', 10, 0},
                                                   {"RECNO", 'N', 10, 0},
                                                   {"SORTKEY1", 'C', SortKeyUnits * 2, 0}});
    });
    m_cursor = std::make_unique<DbfCursor>(m_table);
    m_type = DbfField(*m_cursor, TypeField);
    m_nPer = DbfField(*m_cursor, NPerField);
    m_recNo = DbfField(*m_cursor, RecNoField);
    m_sortKey = DbfField(*m_cursor, SortKeyField);
    return true;
}

void CTMGSiteIndex::RequireTable(const char* procedure) const {
    if (!m_table)
        throw QVError(-1, "The site index table has not been created",
                      std::string("CTMGSiteIndex.") + procedure);
}

void CTMGSiteIndex::Append(int16_t indexType, int32_t perNo, int32_t recNo,
                           std::string_view sortKey) {
    AppendRow(indexType, perNo, recNo, TMGWideKey::Encode(sortKey, SortKeyUnits));
}

void CTMGSiteIndex::Append(int16_t indexType, int32_t perNo, int32_t recNo,
                           std::u16string_view sortKey) {
    AppendRow(indexType, perNo, recNo, TMGWideKey::Encode(sortKey, SortKeyUnits));
}

void CTMGSiteIndex::AppendRow(int16_t indexType, int32_t perNo, int32_t recNo,
                              const std::string& keyField) {
    // Tested before RequireTable, so a recording object needs no table of its own. The recorder
    // gets the encoded key, which AppendEncoded can later store without encoding it again.
    if (m_recorder)
        return m_recorder(indexType, perNo, recNo, keyField);
    RequireTable("Append");
    uint32_t row = m_table->AppendBlank();
    m_table->SetNumber(row, TypeField, indexType);
    m_table->SetNumber(row, NPerField, perNo);
    m_table->SetNumber(row, RecNoField, recNo);
    m_table->SetText(row, SortKeyField, keyField);
}

bool CTMGSiteIndex::CreateIndex() {
    RequireTable("CreateIndex");
    m_db->Checked("creating index table index", [&] {
        // Defined once per table: defining it again would throw away the built order (and
        // sort the whole table again) for every caller after the first. Rows appended after
        // the first call are taken in when the tag is selected.
        if (!m_table->HasTag("BYSORTKEY"))
            m_table->DefineTag({"BYSORTKEY", "SORTKEY1", ""});
        // Selected on every call, also when the tag exists already, because this is what takes in
        // rows appended since.
        m_db->SelectTagByHandle(*m_cursor, "BySortKey");
    });
    return true;
}

void CTMGSiteIndex::LoadRow() {
    IndexType = static_cast<int16_t>(m_type.Long());
    PersonID = static_cast<int32_t>(m_nPer.Long());
    RecNo = static_cast<int32_t>(m_recNo.Long());
    SortKey1 = TMGWideKey::Decode(m_sortKey.Raw());
}

void CTMGSiteIndex::MoveFirst(bool& found) {
    RequireTable("MoveFirst");
    found = m_cursor->Top();
}

void CTMGSiteIndex::MoveNext(bool& found) {
    RequireTable("MoveNext");
    // Eof is tested before loading, so the last row is still reported as found and only the call
    // after it gives false.
    found = !m_cursor->Eof();
    if (!found)
        return;
    LoadRow();
    m_cursor->Skip();
}

std::string CTMGSiteIndex::GetName() {
    // The order of the tests matters: a row without a name never reaches the loader, and
    // LoadNameByRecNo must succeed before FormatName has a record to format.
    if (IndexType < 0 || !m_nameLoader || !m_nameLoader->LoadNameByRecNo(RecNo))
        return {};
    return m_nameLoader->FormatName(IndexType);
}

std::string CTMGSiteIndex::GetSurnamePart() const {
    // The loader keeps this from its last formatting. For a row with a negative IndexType GetName
    // does not touch the loader, so the surname is then that of an earlier row.
    return m_nameLoader ? m_nameLoader->FormattedSurnamePart() : std::string();
}
