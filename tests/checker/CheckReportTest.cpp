/*
 * Pins the text layout of CheckReport, where a label field of fixed width is followed by the
 * value, and shows that a failure, unlike a pass or an information line, turns AnyFailed on.
 */
#include "checker/CheckReport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CheckReportTest, LabelFieldIsThirtyTwoCharactersWide) {
    struct Case {
        std::string label;
        std::string expected;
    };
    const std::string thirtyTwo = "ABCDEFGHIJKLMNOPQRSTUVWXYZ123456";
    // "OS" is filled up with 30 dots and a label of 35 characters is cut to 32, but an empty label
    // gives spaces. "Größe" has 5 characters in 7 bytes, so 27 dots follow, not 25.
    const Case cases[] = {
        {"OS", "OS" + std::string(30, '.') + "value\n"},
        {thirtyTwo, thirtyTwo + "value\n"},
        {thirtyTwo + "789", thirtyTwo + "value\n"},
        {"", std::string(32, ' ') + "value\n"},
        // Characters, not bytes: the values of a fixed-width report line up.
        {"Größe", "Größe" + std::string(27, '.') + "value\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckReport::FormatLine(c.label, "value"), c.expected) << c.label;
}

TEST(CheckReportTest, FailedLineIsFollowedByItsReasonAndCounts) {
    CheckReport report;
    report.Pass("Script Engine");
    report.Info("Timing", "0.1 ms");
    EXPECT_FALSE(report.AnyFailed());
    report.Fail("Settings File", CheckReport::ErrorText(13, "Type mismatch"));
    EXPECT_TRUE(report.AnyFailed());
    EXPECT_EQ(report.Text(), CheckReport::FormatLine("Script Engine", "OK") +
                                 CheckReport::FormatLine("Timing", "0.1 ms") +
                                 CheckReport::FormatLine("Settings File", "***FAILED***") +
                                 std::string(32, ' ') + "Error 13: Type mismatch\n");
}

} // namespace
