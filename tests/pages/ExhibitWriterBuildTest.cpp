/*
 * Builds a site whose home page script asks for exhibit page links by name, and expects e1.htm for
 * a known exhibit and an empty string for an unknown one.
 */
#include "tests/sitebuild/BuildFixture.h"

#include <gtest/gtest.h>

namespace {

using ExhibitWriterBuild = BuiltSiteTest;

TEST_F(ExhibitWriterBuild, PageScriptsLinkExhibitPagesByName) {
    Build({{HomeEnd, "<page-set>Main Page</page-set><contents>[&lt;%= "
                     "Page.ExhibitHRef(\"Johan and Maria\") %&gt;|&lt;%= "
                     "Page.ExhibitHRef(\"Nobody\") %&gt;]</contents></item>"}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string home = ReadText(site.Output() / "index.htm");
    EXPECT_TRUE(home.find("[e1.htm|]") != std::string::npos) << home;
}

} // namespace
