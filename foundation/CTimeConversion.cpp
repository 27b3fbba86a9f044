#include "foundation/CTimeConversion.h"

#include <ctime>

namespace {

using std::chrono::seconds;

// Offset of local time from UTC at the UTC instant t, by the TZ rules of the process.
seconds UtcOffsetAt(std::chrono::sys_seconds t) {
    const std::time_t time = static_cast<std::time_t>(t.time_since_epoch().count());
    std::tm local{};
    if (!localtime_r(&time, &local))
        return seconds(0);
    return seconds(local.tm_gmtoff);
}

} // namespace

std::chrono::sys_seconds CTimeConversion::LocalTimeToUtc(std::chrono::local_seconds date) {
    tzset();
    // Guess with the offset at the local reading taken as UTC, then correct once with the
    // offset at the guess; this settles within a day of any change of offset. A local time
    // that a change skipped (spring forward) or repeated (fall back) takes the offset in
    // force just after the change.
    const std::chrono::sys_seconds asUtc(date.time_since_epoch());
    const seconds first = UtcOffsetAt(asUtc);
    const seconds second = UtcOffsetAt(asUtc - first);
    return asUtc - second;
}
