#include "tests/sitebuild/BuildFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const std::string PedigreeSectionOff = "<item t=\"Person Section\" st=\"dp\" id=\"ps4\"><title>"
                                       "Pedigree Link</title><enabled>0</enabled>";
const std::string PedigreeSectionOn = "<item t=\"Person Section\" st=\"dp\" id=\"ps4\"><title>"
                                      "Pedigree Link</title><enabled>1</enabled>";

using InteractivePedigree = BuiltSiteTest;

// The page frame with the site's texts: generations in lower case, the headings as script
// strings that no apostrophe, backslash or "</script>" in them can end early, the page suffix
// as the file type.
TEST_F(InteractivePedigree, PageHoldsSelectorContainerAndScriptsInOrder) {
    Build({{PedigreeSectionOff, PedigreeSectionOn},
           {Setting("Siblings Heading", "Siblings"),
            Setting("Siblings Heading", "Bob's \\ &lt;/script&gt; \"x\"")}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::filesystem::path file = site.Output() / "i-p.htm";
    ASSERT_TRUE(std::filesystem::exists(file)) << log;
    const std::string page = ReadText(file);
    const std::string data = "<form class=\"gs-dpf\"><select id=\"generations\" class=\"gs-dps\">"
                             "<option value=\"3\" selected>3 generations</option>"
                             "<option value=\"4\">4 generations</option>"
                             "<option value=\"5\">5 generations</option></select></form>"
                             "<div id=\"dp\" class=\"cf\"></div>"
                             "<script>$(function () {var options = {boxHeight:48,boxWidth:220,"
                             "labelChildren:'Partners & Children',"
                             "labelSiblings:'Bob\\x27s \\x5C \\x3C/script> \\\"x\\\"',"
                             "generations:4,groupPrefix:'',filetype:'htm'};"
                             "(new DP_Controller(options));});</script>"
                             "<script src=\"dynamic-pedigree.min.js\"></script>"
                             "<script src=\"qvsearch_data.js\"></script>";
    // The data stands in the chart pages' layout, after the head that loads the style sheet.
    EXPECT_TRUE(Contains(Content(file), data)) << page;
    EXPECT_LT(page.find("dynamic-pedigree.css"), page.find(data)) << page;
    EXPECT_TRUE(Contains(page, "<title>Pedigree - My Family History</title>")) << page;
    EXPECT_TRUE(Contains(log, "Making Intreactive Pedigree chart  (i-p.htm)")) << log;
    // The script files it calls are in the site.
    EXPECT_TRUE(std::filesystem::exists(site.Output() / "dynamic-pedigree.min.js"));
    EXPECT_TRUE(std::filesystem::exists(site.Output() / "dynamic-pedigree.css"));
    EXPECT_TRUE(std::filesystem::exists(site.Output() / "qvsearch_data.js"));
}

TEST_F(InteractivePedigree, NoPageWithoutPedigreeButtonsOrLinks) {
    Build();
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_FALSE(std::filesystem::exists(site.Output() / "i-p.htm"));
    EXPECT_FALSE(Contains(log, "Intreactive")) << log;
}

} // namespace
