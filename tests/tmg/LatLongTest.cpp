#include "tmg/CTMGLatLong.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PositionCase {
    std::string text;
    std::string latitude, longitude;
    int latDegrees, latMinutes, latSeconds;
    int longDegrees, longMinutes, longSeconds;
};

// A compact value with a dash before it once had its latitude negated even with an "N": Lund
// ("-554232N0131127E") landed in the southern ocean. The letter says where the point lies.
TEST(CTMGLatLong, AHemisphereLetterWinsOverALeadingDash) {
    CTMGLatLong position;
    ASSERT_TRUE(position.Parse("-554232N0131127E"));
    EXPECT_EQ(position.LatitudeText(), "55.70888889");
    EXPECT_EQ(position.LongitudeText(), "13.19083333");
    EXPECT_EQ(position.LatDegrees, 55);
    ASSERT_TRUE(position.Parse("-554232S0131127E"));
    EXPECT_EQ(position.LatitudeText(), "-55.70888889");
}

TEST(CTMGLatLong, ReadsCompactAndDecimalForms) {
    const PositionCase cases[] = {
        // compact DDMMSSH DDDMMSSH; south and west negate in either case
        {"404540N0735902W", "40.76111111", "-73.98388889", 40, 45, 40, -73, 59, 2},
        {"404540s0735902w", "-40.76111111", "-73.98388889", -40, 45, 40, -73, 59, 2},
        {"404540n0735902e", "40.76111111", "73.98388889", 40, 45, 40, 73, 59, 2},
        {"-404540S0735902E", "-40.76111111", "73.98388889", -40, 45, 40, 73, 59, 2},
        // decimal: blanks, commas, tildes; minutes and seconds truncated, not rounded
        {"40.5 -74.25", "40.5", "-74.25", 40, 30, 0, -74, 15, 0},
        {"40.7128, -74.0060", "40.7128", "-74.006", 40, 42, 46, -74, 0, 21},
        {"40.7128 , -74.0060", "40.7128", "-74.006", 40, 42, 46, -74, 0, 21},
        {"  40.7128~-74.0060  ", "40.7128", "-74.006", 40, 42, 46, -74, 0, 21},
        {"40.712 -74.0060", "40.712", "-74.006", 40, 42, 43, -74, 0, 21},
        {"-33.75 151.25", "-33.75", "151.25", -33, 45, 0, 151, 15, 0},
        {"0.5 -0.5", "0.5", "-0.5", 0, 30, 0, 0, 30, 0},
        {"40 -74.", "40.0", "-74.0", 40, 0, 0, -74, 0, 0},
        {"90.0 -180.0", "90.0", "-180.0", 90, 0, 0, -180, 0, 0},
    };
    CTMGLatLong position;
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(position.Parse(c.text));
        EXPECT_TRUE(position.IsValid());
        EXPECT_EQ(position.LatitudeText(), c.latitude);
        EXPECT_EQ(position.LongitudeText(), c.longitude);
        EXPECT_EQ(position.LatDegrees, c.latDegrees);
        EXPECT_EQ(position.LatMinutes, c.latMinutes);
        EXPECT_EQ(position.LatSeconds, c.latSeconds);
        EXPECT_EQ(position.LongDegrees, c.longDegrees);
        EXPECT_EQ(position.LongMinutes, c.longMinutes);
        EXPECT_EQ(position.LongSeconds, c.longSeconds);
    }
    ASSERT_TRUE(position.Parse("40.5 -74.25"));
    EXPECT_EQ(position.JSPoint(), "{'y':40.5,'x':-74.25}");
    EXPECT_NEAR(position.Latitude, 40.5, 1e-12);
    EXPECT_NEAR(position.Longitude, -74.25, 1e-12);
}

TEST(CTMGLatLong, RefusesWhatIsNoPosition) {
    const char* const cases[] = {
        "",
        "-",
        "--404540N0735902W", // two dashes mark a value that is no position
        "--40.5 -74.25",
        "40 -74",            // no decimal point and not the compact length
        "40.5",              // one number
        "40.5 -74.25 12.0",  // three numbers
        "north 40.5 -74.25", //
        "40.5 west",
        "40.5x -74.25",
        "4045x0N0735902W", // digit field that is no number
        "404540N-735902W", // sign inside a field
        "404540X0735902W", // no hemisphere letter
        "404540E0735902N", // hemisphere letters of the other half
        "954540N0735902W", // latitude beyond 90
        "406040N0735902W", // minutes of 60
        "404560N0735902W", // seconds of 60
        "404540N1805902W", // longitude beyond 180
        "90.5 10.0",
        "-91.0 10.0",
        "10.0 180.01",
        "10.0 -1e400",
        "1e400. 10.0",
    };
    CTMGLatLong position;
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(position.Parse("40.5 -74.25"));
        EXPECT_FALSE(position.Parse(text));
        // A failed read never leaves the previous place's position standing.
        EXPECT_FALSE(position.IsValid());
    }
}

TEST(CTMGLatLong, IgnoreDashedRefusesAnyLeadingDash) {
    CTMGLatLong position;
    position.IgnoreDashed = true;
    EXPECT_FALSE(position.Parse("-33.86 151.21"));
    EXPECT_TRUE(position.Parse("33.86 151.21"));
    position.Reset();
    EXPECT_TRUE(position.IgnoreDashed);
    EXPECT_EQ(position.LatitudeText(), "0.0");
}

} // namespace
