#include "tests/tmg/TestProject.h"

#include "tests/support/ProjectText.h"
#include "tmg/CTMGCrossIndex.h"
#include "tmg/CTMGStyleFormatter.h"
#include "tmg/CTMGTagTypes.h"

#include <gtest/gtest.h>

#include <array>
#include <sys/resource.h>

namespace {

constexpr int32_t Highest = 2147483647;

// The family project with one person, source, style and tag type numbered 2,147,483,647: the
// tables that are read by number must follow the records that exist, not the highest number.
TMGFixture::Project FarNumbers() {
    const std::string text =
        AddRows(AddFarNumbers(FamilyDescriptionText()), "M",
                "2147483647 | 2147483647 | Far | Far source | 1 | 1 | | | | | | | | | | |\n");
    return TMGFixture::ParseDescription(text, "far numbers");
}

long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

TEST(LargeNumbers, ARecordNumberedNear2To31CostsNoMoreThanAnyOther) {
    TestProject project(FarNumbers());
    CTMGDB db;
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
    db.DSID = 1;

    CTMGCrossIndex people, sources;
    people.BuildPersonRefIDs(db);
    sources.BuildSourceRefIDs(db);
    EXPECT_EQ(people.HighValue, Highest);
    int32_t value = 0;
    people.Lookup(Highest, value);
    EXPECT_EQ(value, Highest);
    people.Lookup(Highest - 1, value);
    EXPECT_EQ(value, 0);
    people.Lookup(26, value);
    EXPECT_EQ(value, 26);
    sources.Lookup(Highest, value);
    EXPECT_EQ(value, Highest);

    CTMGStyleFormatter styles;
    styles.LoadStyles(db);
    std::array<std::string, 9> parts{}, wraps{};
    parts[2] = "Anna";
    parts[4] = "Berg";
    EXPECT_EQ(styles.FormatName(parts, wraps, Highest, 0), "Berg (Anna)");
    EXPECT_EQ(styles.FormatName(parts, wraps, 1, 0), "Anna Berg");
    EXPECT_THROW(styles.FormatName(parts, wraps, 3, 7), QVError);

    CTMGTagTypes types;
    types.LoadTags(db, nullptr, "");
    EXPECT_EQ(types.GetName(Highest), "Far");
    EXPECT_EQ(types.GetName(1), "Birth");
    EXPECT_EQ(types.GetGroup(Highest - 5), 0); // not loaded
    // Virtual types are numbered above the highest loaded one: there is no number left.
    EXPECT_THROW(types.AddVirtualTagType(99, "Emigrated", "Emig"), QVError);

    // An array indexed by these numbers would have taken gigabytes.
    EXPECT_LT(PeakMegabytes(), 2048);
}

} // namespace
