#include "ui/model/CBuildProgress.h"

#include <gtest/gtest.h>

// The window's progress bar follows the build's status texts: a step name starts a step, a
// text ending in "N of M" counts within it, anything else leaves the count as it was.
TEST(BuildProgressTest, StepsAndCountsComeFromTheStatusTexts) {
    CBuildProgress progress;
    progress.Start();
    progress.Take("Opening database...");
    progress.Take("Page 3 of 9");
    EXPECT_EQ(progress.Step(), "");
    EXPECT_EQ(progress.Total(), 0) << "no count before the first step";

    progress.Take("Person pages");
    EXPECT_EQ(progress.Step(), "Person pages");
    EXPECT_EQ(progress.StepNumber(), 13);
    EXPECT_EQ(CBuildProgress::StepCount(), 18)
        << "the removal of the previous site is a step of its own";
    progress.Take("Person page 12 of 400");
    progress.Take("ID #77");
    EXPECT_EQ(progress.Count(), 12);
    EXPECT_EQ(progress.Total(), 400);

    progress.Take("Source pages");
    EXPECT_EQ(progress.Total(), 0) << "a new step starts without a count";
    progress.Start();
    EXPECT_EQ(progress.Step(), "");
}

// After a stop the bar read "Person pages: 3184 of 3184", full: the clean-up's removal of the
// previous site ("Removing the previous site: 3184 of 3184") counted as the person pages.
TEST(BuildProgressTest, AfterAStopTheProgressStaysWhereTheBuildWas) {
    CBuildProgress progress;
    progress.Start();
    progress.Take("Person pages");
    progress.Take("Person page 12 of 400");
    progress.Stop();
    for (const char* status :
         {"Removing the previous site: 3184 of 3184", "Source pages", "Source page 3 of 3"})
        progress.Take(status);
    EXPECT_EQ(progress.Step(), "Person pages");
    EXPECT_EQ(progress.Count(), 12);
    EXPECT_EQ(progress.Total(), 400);
    progress.Start();
    progress.Take("Person pages");
    EXPECT_EQ(progress.Step(), "Person pages") << "the next build counts again";
}
