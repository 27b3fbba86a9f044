/*
 * Pins the version line, in which the build has two digits.
 */
#include "foundation/ProgramInfo.h"

#include <gtest/gtest.h>

TEST(ProgramInfo, VersionHeaderHasTwoDigitBuild) {
    EXPECT_EQ(ProgramInfo::VersionHeader(), "Quorvel 8 Version 8.4 Build 00");
}
