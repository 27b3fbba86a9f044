#pragma once

#include <cstdint>
#include <iosfwd>

class CTMGDB;

// The tmgdump report of one person: reference number, sex, living flag, parents, every name in
// its style with its sort form and citations, the parent-child relationships, every event with
// its tag type, role, date, place, the other people taking part and its citations, and the
// person's exhibits.
namespace PersonDump {

// Writes the report of person perNo of the open data set; false when there is no such person.
bool Write(CTMGDB& db, int32_t perNo, std::ostream& out);

} // namespace PersonDump
