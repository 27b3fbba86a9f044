// Fuzzes the table and memo readers: the input is a 4-byte little-endian length, that many
// bytes of table file, and the memo file. Any input must give a table or a QVError, never a
// crash, and every value of a table that opened must be readable or fail with a QVError.
#include "platform/base/QVError.h"
#include "platform/xbase/DbfCursor.h"
#include "platform/xbase/DbfTable.h"
#include "platform/xbase/TableIndex.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    size_t tableLength = data[0] | (data[1] << 8) | (data[2] << 16) | (size_t{data[3]} << 24);
    std::span<const uint8_t> rest(data + 4, size - 4);
    if (tableLength > rest.size())
        tableLength = rest.size();
    try {
        auto table =
            DbfTable::FromBytes(rest.first(tableLength), rest.subspan(tableLength), "fuzz");
        const uint32_t records = std::min<uint32_t>(table->RecordCount(), 2000);
        for (uint32_t r = 1; r <= records; ++r) {
            table->Deleted(r);
            for (int f = 0; f < static_cast<int>(table->Fields().size()); ++f) {
                try {
                    table->Text(r, f);
                    table->Number(r, f);
                    table->Logical(r, f);
                } catch (const QVError&) {
                }
            }
        }
        if (records == table->RecordCount() && !table->Fields().empty()) {
            const std::string first = table->Fields()[0].Name;
            table->DefineTag({"FIRST", first, ".NOT. DELETED()"});
            table->DefineTag({"UPPERED", "UPPER(LEFT(" + first + ",20))", ""});
            DbfCursor cursor(table);
            for (const char* tag : {"FIRST", "UPPERED"}) {
                try {
                    cursor.SelectTag(tag);
                    for (bool ok = cursor.Top(); ok; ok = cursor.Skip())
                        ;
                    if (cursor.Table().Tag(tag).IsNumeric())
                        cursor.Seek(1.0);
                    else
                        cursor.Seek("A");
                } catch (const QVError&) {
                }
            }
        }
    } catch (const QVError&) {
    }
    return 0;
}
