#pragma once

#include <cstdint>
#include <iosfwd>

class CTMGDB;

// The tmgdump report of one person: reference number, sex, living flag, parents, every name in
// its style with its sort form, and every event with its tag type, role, date, place and the
// other people taking part.
namespace PersonDump {

// Writes the report of person perNo of the open data set; false when there is no such person.
bool Write(CTMGDB& db, int32_t perNo, std::ostream& out);

} // namespace PersonDump
