#pragma once

#include <chrono>
#include <cstdint>

// Local dates and times to UTC, for file times and the publisher's status file. Each date is
// converted with the offset from UTC in force at that date (daylight-saving time or not), so
// a summer date converted in winter comes out right. Fractions of a second are dropped.
class CTimeConversion {
public:
    static std::chrono::sys_seconds LocalTimeToUtc(std::chrono::local_seconds date);
};
