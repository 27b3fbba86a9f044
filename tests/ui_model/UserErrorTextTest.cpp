#include "ui/model/UserErrorText.h"

#include "foundation/Preferences.h"
#include "platform/base/QVError.h"

#include <gtest/gtest.h>

// Error windows showed "Error -1 from [CQVDFile.Load] [LOC=16]" and the like: the user reads
// what went wrong, with the file in this system's form; the report itself is for the log.
TEST(UserErrorTextTest, SaysWhatWentWrongWithoutNumbersAndRoutines) {
    const QVError error(-1, "The chart broke.", "[Make Site.Chart pages] [CChart.Draw]");
    EXPECT_EQ(UserErrorText::FromReport(Preferences::ErrorReportText(error, true, "", 16)),
              "Quorvel could not finish the command.\r\n\r\nThe chart broke.");
    // A message that is no error report is shown as it is.
    EXPECT_FALSE(UserErrorText::FromReport("Fatal Error: Required folder \"x\" does not exist."));

    EXPECT_EQ(UserErrorText::Text(UserErrorText::Action::Open, "sites\\family.sdf",
                                  QVError(-1, "Not well-formed at line 3.", "CQVDFile")),
              "Quorvel could not open the site file \"sites/family.sdf\".\r\n\r\n"
              "Not well-formed at line 3.");
    EXPECT_EQ(UserErrorText::Text(UserErrorText::Action::Close, "/s/a.sdf", QVError(5, "", "X")),
              "Quorvel could not save the site file \"/s/a.sdf\", so it stays open.");
}
