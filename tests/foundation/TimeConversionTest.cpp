/*
 * Checks that local wall-clock times convert to UTC with the offset valid on their own date. Each
 * test points the TZ variable at a zone, builds input and expected result from calendar fields and
 * compares the conversion's answer with the latter. TZ belongs to the whole process, so the
 * fixture saves it before a test and puts it back afterwards.
 */
#include "foundation/CTimeConversion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

using namespace std::chrono;

namespace {

local_seconds Local(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

sys_seconds Utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

} // namespace

// Sets TZ to POSIX rules (no time-zone database needed) and restores it afterwards.
class TimeConversion : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        // An unset TZ and an empty one are different states, so a flag is kept beside the text.
        // The text is copied because a later setenv may invalidate the pointer from getenv.
        m_hadTZ = old != nullptr;
        m_oldTZ = old ? old : "";
    }
    void TearDown() override {
        if (m_hadTZ)
            setenv("TZ", m_oldTZ.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void UseZone(const char* rules) {
        setenv("TZ", rules, 1);
        // The C library keeps its own parsed form of the zone; tzset makes it reread the variable.
        tzset();
    }

private:
    bool m_hadTZ = false;
    std::string m_oldTZ;
};

// Each date takes the offset in force at that date, whatever the season of the run.
TEST_F(TimeConversion, UsesTheOffsetOfTheDateItself) {
    struct Case {
        const char* zone;
        local_seconds local;
        sys_seconds utc;
    };
    // POSIX offsets count westwards, so CET-1 means UTC+1. M3.5.0 is the last Sunday in March: on
    // 31 March 2024 the clock jumps from 02:00 to 03:00, so 01:30 is 00:30 UTC and 03:30 is 01:30
    // UTC.
    const char* berlin = "CET-1CEST,M3.5.0,M10.5.0/3";
    const char* newYork = "EST5EDT,M3.2.0,M11.1.0";
    const std::vector<Case> cases = {
        {berlin, Local(2024, 7, 1, 12, 0, 0), Utc(2024, 7, 1, 10, 0, 0)},
        {berlin, Local(2024, 1, 15, 12, 34, 56), Utc(2024, 1, 15, 11, 34, 56)},
        {berlin, Local(2024, 3, 31, 1, 30, 0), Utc(2024, 3, 31, 0, 30, 0)},
        {berlin, Local(2024, 3, 31, 3, 30, 0), Utc(2024, 3, 31, 1, 30, 0)},
        {berlin, Local(2024, 10, 27, 1, 30, 0), Utc(2024, 10, 26, 23, 30, 0)},
        {berlin, Local(2024, 10, 27, 3, 30, 0), Utc(2024, 10, 27, 2, 30, 0)},
        {berlin, Local(2024, 1, 1, 0, 30, 0), Utc(2023, 12, 31, 23, 30, 0)},
        {berlin, Local(1960, 1, 15, 12, 0, 0), Utc(1960, 1, 15, 11, 0, 0)},
        {berlin, Local(1970, 1, 1, 1, 0, 0), Utc(1970, 1, 1, 0, 0, 0)},
        {newYork, Local(2024, 7, 1, 12, 0, 0), Utc(2024, 7, 1, 16, 0, 0)},
        {newYork, Local(2024, 1, 15, 12, 0, 0), Utc(2024, 1, 15, 17, 0, 0)},
        {"UTC0", Local(2024, 7, 1, 12, 0, 0), Utc(2024, 7, 1, 12, 0, 0)},
    };
    for (const Case& c : cases) {
        UseZone(c.zone);
        EXPECT_EQ(CTimeConversion::LocalTimeToUtc(c.local), c.utc)
            << c.zone << " " << c.local.time_since_epoch().count();
    }
}

// With the time-zone database the rules of the date's own year apply: West Germany kept no
// daylight-saving time from 1950 to 1979.
TEST_F(TimeConversion, HistoricRulesOfTheZoneDatabase) {
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin"))
        GTEST_SKIP() << "no time-zone database installed";
    UseZone("Europe/Berlin");
    // The same calendar day takes one hour off in 1960 and two in 2024.
    EXPECT_EQ(CTimeConversion::LocalTimeToUtc(Local(1960, 7, 1, 12, 0, 0)),
              Utc(1960, 7, 1, 11, 0, 0));
    EXPECT_EQ(CTimeConversion::LocalTimeToUtc(Local(2024, 7, 1, 12, 0, 0)),
              Utc(2024, 7, 1, 10, 0, 0));
}
