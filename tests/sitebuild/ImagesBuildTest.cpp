/*
 * Runs two builds on one site object and checks that the second sees the same first image numbers
 * and settings as the first. A step set in place of the chart pages takes its samples while a
 * build is running, because the thumbnail maker is gone once it ends.
 */
#include "media/CImageUtility.h"
#include "media/CQVThumbnail.h"
#include "sitebuild/BuildParts.h"
#include "tests/sitebuild/BuildFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a page step of each build sees of the image helper and the thumbnail maker.
struct Seen {
    // Filled by position in the step below, so the order of the fields matters.
    std::string MapName;
    std::string ThumbnailKey;
    int32_t ThumbnailBox = 0;
    bool IncludeCreator = false;
    std::string CreatorPrefix;
};

TEST(ImagesBuildTest, EveryBuildStartsTheImageCountersAfresh) {
    BuildSite site;
    ASSERT_TRUE(site.Open()) << site.Out();
    site.Site().SetValue("Exhibits.Include Author Credit", "1");
    site.Site().SetValue("Image Exhibit Strings.Author Prefix", "Photo:");
    std::vector<Seen> seen;
    site.Build().SetStep(BuildStep::ChartPages, [&seen](CQVBuild& build) {
        CImageUtility& images = *build.Env().ImageUtility;
        const auto& thumbnail = build.Parts()->Thumbnail;
        // A failed assertion here leaves just the lambda; the size check after the builds then
        // fails too.
        ASSERT_TRUE(thumbnail);
        // Each call draws a new number, so a counter carried over from the first build would give
        // a map name above map000001 in the second.
        seen.push_back({images.NewMapName(), thumbnail->NewID(), thumbnail->StdThumbWidth,
                        images.IncludeCreator, images.CreatorPrefix});
    });
    for (int build = 0; build < 2; ++build)
        ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Out();
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& build : seen) {
        EXPECT_EQ(build.MapName, "map000001");
        EXPECT_EQ(build.ThumbnailKey, "t00001");
        EXPECT_EQ(build.ThumbnailBox, 100);
        EXPECT_TRUE(build.IncludeCreator);
        EXPECT_EQ(build.CreatorPrefix, "Photo:");
    }
    // The thumbnail maker goes with the build.
    EXPECT_FALSE(site.Build().Parts());
}

} // namespace
