#include "tests/sitebuild/BuildFixture.h"

#include <gtest/gtest.h>

namespace {

// The end of the sample's Home page item with its welcome text, which the test replaces.
const std::string HomeEnd =
    "<page-set>Main Page</page-set><item t=\"Text\" id=\"ui17\"><enabled>1</enabled><text>"
    "&lt;p&gt;Welcome to our family history. Browse the people of this site by surname or by "
    "name, or search for a person.&lt;/p&gt;</text></item></item>";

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
