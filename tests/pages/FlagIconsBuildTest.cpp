// Flag icons in a built site: the family project's Emigrant flag is Y for Erik and Olof Öberg
// and Hanna Holm only.
#include "tests/sitebuild/BuildFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace fs = std::filesystem;

namespace {

std::string IconFlag(const std::string& id, const std::string& location,
                     const std::string& position) {
    return "<item t=\"Icon Flag\" id=\"" + id +
           "\"><enabled>1</enabled><flag-label>Emigrant</flag-label><title>Emigrants</title>"
           "<location>" +
           location + "</location><position>" + position + "</position></item>";
}

// Every page of the site whose name begins with prefix, joined.
std::string Pages(const fs::path& folder, const std::string& prefix) {
    std::string text;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string().starts_with(prefix) &&
            entry.path().extension() == ".htm")
            text += ReadText(entry.path());
    return text;
}

using FlagIconsBuild = BuiltSiteTest;

TEST_F(FlagIconsBuild, FlaggedNamesShowTheIconOnPersonPagesAndInTheNameIndex) {
    site.Write("site-i/emigranty.gif",
               ScratchFolder::Read(fs::path(QV_SOURCE_DIR) /
                                   "tests/fuzz/seeds/fuzz_image_facts/palette.gif"));
    Build({{"<n>Icon Flags</n><v/>", "<n>Icon Flags</n><v/>" +
                                         IconFlag("if1", "Person Name", "After") +
                                         IconFlag("if2", "Index Name", "Before")},
           {"<n>Icons</n><v/></p></s>",
            "<n>Icons</n><v/><item t=\"Icon\" id=\"ic1\"><url>emigranty.gif</url>"
            "<title>Emigrant &lt;Y&gt;</title></item></p></s>"}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out();
    EXPECT_TRUE(Contains(log, "emigranty.gif")) << log;

    const std::string img = "<img alt=\"\" class=\"icon\" src=\"emigranty.gif\" width=\"3\" "
                            "height=\"2\" title=\"Emigrant &lt;Y&gt;\">";
    // The name index: before the flagged names (Erik, Olof, and Hanna under both her
    // surnames), not before the others.
    const std::string index = ReadText(site.Output() / "i1.htm");
    EXPECT_TRUE(Contains(index, "<div>" + img + " <a href=\"g0/p1.htm#i5\">Erik</a>")) << index;
    EXPECT_EQ(Occurrences(index, img), 4) << index;
    EXPECT_TRUE(Contains(index, "<div><a href=\"g0/p1.htm#i1\">Johan</a>")) << index;
    // Person pages (in a sub-folder): after the subject's name in the heading.
    const std::string pages = Pages(site.Output(), "p");
    const std::string pageImg = ReplaceOnce(img, "src=\"", "src=\"../");
    EXPECT_TRUE(
        Contains(pages, "<h2>Erik &#214;berg <span class=\"qv-flag\"> " + pageImg + "</span>"))
        << pages;
    EXPECT_EQ(Occurrences(pages, pageImg), 3);
    const size_t johan = pages.find("id=\"i1\"><h2>");
    ASSERT_NE(johan, std::string::npos);
    EXPECT_FALSE(Contains(pages.substr(johan, pages.find("</h2>", johan) - johan), "icon"));
}

} // namespace
