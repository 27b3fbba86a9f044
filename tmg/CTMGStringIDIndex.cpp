/*
 * Stores numbered texts in a work table and reads them back in a chosen order. The calls run
 * Create, Append for each row, CreateIndex, SelectOrder with one of the three tag names,
 * MoveFirst, then MoveNext until it returns false. The reading calls share one cursor, so
 * selecting another order affects the walk in progress.
 */
#include "tmg/CTMGStringIDIndex.h"

#include "platform/base/QVError.h"
#include "platform/xbase/DbfCursor.h"
#include "platform/xbase/DbfTable.h"
#include "tmg/CTMGDB.h"

namespace {
// Column positions as listed in Create, by which the fields are bound and rows are written.
constexpr int IdField = 0, UserField = 1, ValueField = 2;
}

CTMGStringIDIndex::CTMGStringIDIndex() = default;
CTMGStringIDIndex::~CTMGStringIDIndex() = default;

bool CTMGStringIDIndex::Create(CTMGDB& db, std::string_view name) {
    m_db = &db;
    m_name = name;
    m_cursor.reset();
    m_table = db.Checked("creating IndexPlace table", [&] {
        // VALUE is a memo, so a text is kept at its full length and only the index key is cut.
        return DbfTable::CreateWork(
            m_name, {{"ID", 'N', 10, 0}, {"USER", 'N', 10, 0}, {"VALUE", 'M', 10, 0}});
    });
    m_cursor = std::make_unique<DbfCursor>(m_table);
    m_id = DbfField(*m_cursor, IdField);
    m_user = DbfField(*m_cursor, UserField);
    m_value = DbfField(*m_cursor, ValueField);
    m_count = 0;
    return true;
}

void CTMGStringIDIndex::RequireTable(const char* procedure) const {
    if (!m_table)
        throw QVError(-1, "The string index table has not been created",
                      std::string("CTMGStringIDIndex.") + procedure);
}

bool CTMGStringIDIndex::CreateIndex() {
    RequireTable("CreateIndex");
    m_db->Checked("creating " + m_name + ".cdx", [&] {
        m_table->DefineTag({"ByID", "ID", ""});
        m_table->DefineTag({"ByUser", "User", ""});
        // Index keys need a fixed length, which PADR gives. Texts that agree in their first 48
        // characters therefore count as equal in this order.
        m_table->DefineTag({"ByValue", "PADR(Value,48)", ""});
        for (const char* tag : {"ByID", "ByUser", "ByValue"})
            m_table->Tag(tag);
    });
    return true;
}

void CTMGStringIDIndex::Append(int32_t id, int32_t user, std::string_view value) {
    RequireTable("Append");
    uint32_t row = m_table->AppendBlank();
    m_table->SetNumber(row, IdField, id);
    m_table->SetNumber(row, UserField, user);
    m_table->SetText(row, ValueField, value);
    ++m_count;
}

void CTMGStringIDIndex::SelectOrder(std::string_view tagName) {
    RequireTable("SelectOrder");
    // CreateIndex must have defined the tag before it can be selected here.
    m_db->SelectTagByHandle(*m_cursor, tagName);
}

void CTMGStringIDIndex::MoveFirst(bool& found) {
    RequireTable("MoveFirst");
    found = m_cursor->Top();
}

bool CTMGStringIDIndex::MoveNext() {
    RequireTable("MoveNext");
    // At the end the fields keep the last row.
    if (m_cursor->Eof())
        return false;
    ID = static_cast<int32_t>(m_id.Long());
    User = static_cast<int32_t>(m_user.Long());
    Value = m_value.Memo();
    m_cursor->Skip();
    return true;
}
