#include "tmg/CTMGCrossIndex.h"

#include "platform/xbase/DbfCursor.h"
#include "platform/xbase/DbfField.h"
#include "platform/xbase/DbfTable.h"
#include "tmg/CTMGDB.h"

#include <algorithm>
#include <climits>

#include <string>

namespace {

// Closes the table opened under the alias, also when the build fails.
class TableClose {
public:
    TableClose(CTMGDB& db, std::string alias) : m_db(db), m_alias(std::move(alias)) {}
    ~TableClose() { m_db.CloseTable(m_alias); }
    TableClose(const TableClose&) = delete;
    TableClose& operator=(const TableClose&) = delete;

private:
    CTMGDB& m_db;
    std::string m_alias;
};

} // namespace

void CTMGCrossIndex::BuildPersonRefIDs(CTMGDB& db) {
    Build(db, "$", "Per_No", db.PersonTablePerNoIndex.c_str(), false);
}

void CTMGCrossIndex::BuildSourceRefIDs(CTMGDB& db) {
    Build(db, "M", "MajNum", "MJBYNUM", true);
}

void CTMGCrossIndex::Build(CTMGDB& db, const char* suffix, const char* keyField, const char* order,
                           bool optionalFields) {
    const std::string alias = db.NewTempAlias();
    db.OpenTable(suffix, alias);
    TableClose close(db, alias);
    DbfCursor& table = db.GetTableHandle(alias);
    DbfField key = db.GetField(alias + "." + keyField);
    DbfField refId =
        optionalFields ? db.GetFieldIfExists(alias + ".Ref_ID") : db.GetField(alias + ".Ref_ID");
    DbfField dsid =
        optionalFields ? db.GetFieldIfExists(alias + ".DSID") : db.GetField(alias + ".DSID");
    const int32_t currentSet = db.DSID;
    db.SelectTagByHandle(table, order);

    const int64_t highest = table.Bottom() ? key.Long() : 0;
    HighValue = static_cast<int32_t>(std::clamp<int64_t>(highest, 0, INT32_MAX));
    m_values.Reset(HighValue, table.Table().RecordCount(), 0);
    Records = 0;
    for (bool ok = table.Top(); ok; ok = table.Skip()) {
        if (table.Deleted() || (dsid.IsValid() && dsid.Long() != currentSet))
            continue;
        const int64_t index = key.Long();
        if (!m_values.Covers(index)) // only a damaged table has such a key
            continue;
        m_values.Set(static_cast<int32_t>(index),
                     static_cast<int32_t>(refId.IsValid() ? refId.Long() : index));
        ++Records;
    }
}

void CTMGCrossIndex::Lookup(int32_t index, int32_t& value) const {
    value = m_values.Covers(index) ? m_values.Get(index) : 0;
}
