/*
 * Collects rows in a work table and hands them back in index order, one at a time, through the
 * public row fields. Create must come first, then the appends, CreateIndex, MoveFirst, and
 * MoveNext until found is false. Both Append overloads bring their key to one stored form and meet
 * in AppendRow, which writes the table or, when a recorder is set, passes the row on.
 */
#include "tmg/CTMGPlaceReference.h"

#include "platform/base/QVError.h"
#include "platform/xbase/DbfCursor.h"
#include "platform/xbase/DbfTable.h"
#include "tmg/CTMGDB.h"
#include "tmg/TMGWideKey.h"

namespace {
// Positions in the column list given to CreateWork. The fields are bound by number, so the list
// and these constants must change together.
constexpr int IndexIdField = 0, PerNoField = 1, RefIdField = 2, RecNoField = 3, SortKeyField = 4;
}

CTMGPlaceReference::CTMGPlaceReference() = default;
CTMGPlaceReference::~CTMGPlaceReference() = default;

bool CTMGPlaceReference::Create(CTMGDB& db) {
    m_db = &db;
    // The cursor on an earlier table goes before that table is replaced.
    m_cursor.reset();
    m_table = db.Checked("creating index table", [&] {
        // SORTKEY1 takes two bytes per UTF-16 unit: 96 units make 192 bytes, the length that
        // CreateIndex writes out in its key expression.
        return DbfTable::CreateWork(m_filePrefix, {{"INDEXID", 'N', 10, 0},
                                                   {"PERNO", 'N', 10, 0},
                                                   {"REFID", 'N', 10, 0},
                                                   {"RECNO", 'N', 10, 0},
                                                   {"SORTKEY1", 'C', SortKeyUnits * 2, 0}});
    });
    m_cursor = std::make_unique<DbfCursor>(m_table);
    m_indexId = DbfField(*m_cursor, IndexIdField);
    m_perNo = DbfField(*m_cursor, PerNoField);
    m_refId = DbfField(*m_cursor, RefIdField);
    m_recNo = DbfField(*m_cursor, RecNoField);
    m_sortKey = DbfField(*m_cursor, SortKeyField);
    m_count = 0;
    return true;
}

void CTMGPlaceReference::RequireTable(const char* procedure) const {
    if (!m_table)
        throw QVError(-1, "The place reference table has not been created",
                      std::string("CTMGPlaceReference.") + procedure);
}

bool CTMGPlaceReference::CreateIndex() {
    RequireTable("CreateIndex");
    m_db->Checked("creating index table index", [&] {
        // Str pads the number with blanks on the left, so entry 9 comes before entry 10 although
        // the key is compared as text.
        m_table->DefineTag({"BySortKey", "Str(IndexID)+Left(SortKey1, 192)", ""});
        m_db->SelectTagByHandle(*m_cursor, "BySortKey");
    });
    return true;
}

void CTMGPlaceReference::Append(int32_t indexId, int32_t perNo, int32_t refId, int32_t recNo,
                                std::string_view sortKey) {
    AppendRow(indexId, perNo, refId, recNo, TMGWideKey::Encode(sortKey, SortKeyUnits));
}

void CTMGPlaceReference::Append(int32_t indexId, int32_t perNo, int32_t refId, int32_t recNo,
                                std::u16string_view sortKey) {
    AppendRow(indexId, perNo, refId, recNo, TMGWideKey::Encode(sortKey, SortKeyUnits));
}

void CTMGPlaceReference::AppendRow(int32_t indexId, int32_t perNo, int32_t refId, int32_t recNo,
                                   const std::string& keyField) {
    // This comes before the table check, so recording works without Create. Recorded rows do not
    // raise m_count.
    if (m_recorder)
        return m_recorder(indexId, perNo, refId, recNo, keyField);
    RequireTable("Append");
    uint32_t row = m_table->AppendBlank();
    m_table->SetNumber(row, IndexIdField, indexId);
    m_table->SetNumber(row, PerNoField, perNo);
    m_table->SetNumber(row, RefIdField, refId);
    m_table->SetNumber(row, RecNoField, recNo);
    m_table->SetText(row, SortKeyField, keyField);
    ++m_count;
}

void CTMGPlaceReference::MoveFirst(bool& found) {
    RequireTable("MoveFirst");
    found = m_cursor->Top();
}

void CTMGPlaceReference::MoveNext(bool skipSortKey, bool& found) {
    RequireTable("MoveNext");
    // Tells whether a row was loaded by this call, not whether another follows. At the end the
    // fields keep the row read before.
    found = !m_cursor->Eof();
    if (!found)
        return;
    IndexID = static_cast<int32_t>(m_indexId.Long());
    PerNo = static_cast<int32_t>(m_perNo.Long());
    RefID = static_cast<int32_t>(m_refId.Long());
    RecNo = static_cast<int32_t>(m_recNo.Long());
    SortKey1 = skipSortKey ? std::string() : TMGWideKey::Decode(m_sortKey.Raw());
    m_cursor->Skip();
}
