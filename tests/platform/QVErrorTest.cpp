/*
 * Checks that PassOn puts each newly named procedure in front of the source, while number and
 * description stay as constructed.
 */
#include "platform/base/QVError.h"

#include <gtest/gtest.h>

TEST(QVError, SourceChainPutsOuterProcedureFirst) {
    QVError error(-1, "Table limit exceeded");
    error.PassOn("CTMGDB", "OpenTable");
    EXPECT_EQ(error.Source(), "[CTMGDB.OpenTable]");
    error.PassOn("Outer", "Load");
    EXPECT_EQ(error.Source(), "[Outer.Load] [CTMGDB.OpenTable]");
    EXPECT_EQ(error.Number(), -1);
    EXPECT_STREQ(error.what(), "Table limit exceeded");
}
