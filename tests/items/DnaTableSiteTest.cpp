// DNA tables on a custom page of the family site, over the DNA results of
// tests/fixtures/dna-results.tmgdesc.
#include "tests/sitebuild/BuildFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Member(const std::string& id, bool descendant = true) {
    return "<dna-member><title>t</title><subjectid" + std::string(descendant ? " desc=\"1\"" : "") +
           ">" + id + "</subjectid></dna-member>";
}

// A DNA table item of a test (the 12-marker one unless given) with its values.
std::string DnaItem(const std::string& id, const std::string& values, const std::string& groups,
                    const std::string& test = "FT-Y12") {
    return "<item t=\"DNA\" id=\"" + id + "\"><enabled>1</enabled><test-id>" + test + "</test-id>" +
           values + "<subitems>" + groups + "</subitems></item>";
}

std::string Group(const std::string& values, const std::string& members) {
    return "<dna-group>" + values + "<subitems>" + members + "</subitems></dna-group>";
}

// The two families: the Öberg men with the group's modal row, one member whose ID is not in
// the project and one who is not a genetic descendant; then Lars Berg, with the heading rows
// repeated, and Sven Berg, who has no result.
std::string FullTable() {
    return DnaItem(
        "ui91",
        "<marker-display>Numeric</marker-display><marker-set>Full Signature</marker-set>"
        "<haplogroup>Best</haplogroup><comment>Right</comment><group-number>1</group-number>"
        "<name-option>Full Name</name-option><show-title>1</show-title>"
        "<title>Y-DNA of the families</title><show-modal>1</show-modal>"
        "<modal-values>From all groups</modal-values><align>Center</align><clear>both</clear>"
        "<caption>Values as the laboratory reported them</caption>",
        Group("<group-class>Group Class 2</group-class><show-title>1</show-title>"
              "<title>Öberg</title><description>Sons of Johan</description>"
              "<show-modal>1</show-modal><modal-values>From this group</modal-values>",
              Member("10") + Member("5") + Member("3") + Member("999") + Member("12", false)) +
            Group("<group-class>Group Class 3</group-class><show-title>1</show-title>"
                  "<title>Berg</title><repeat-header>1</repeat-header><show-modal>0</show-modal>"
                  "<modal-values>None</modal-values>",
                  Member("12") + Member("7")));
}

class DnaTableSite : public ::testing::Test {
protected:
    // Builds the site with the items on a custom page "dna.htm" below the Home page.
    void Build(const std::string& items, std::map<std::string, std::string> edits = {}) {
        edits[HomeEnd] = "<page-set>Main Page</page-set><item t=\"SubPage\" id=\"ui90\"><title>"
                         "DNA</title><url>dna</url><enabled>1</enabled>" +
                         items + "</item></item>";
        site.EditSdf(edits);
        ASSERT_TRUE(site.Open()) << site.Out();
        outcome = site.Build().MakeSite(true, true);
        log = site.Log();
    }

    BuildSite site{TMGFixture::ReadDescription(
        std::string(QV_SOURCE_DIR) + "/tests/fixtures/family.tmgdesc",
        {std::string(QV_SOURCE_DIR) + "/tests/fixtures/dna-results.tmgdesc"})};
    CQVBuild::Outcome outcome = CQVBuild::Outcome::NotStarted;
    std::string log;
};

// Karl's 15 at marker 6 differs from the modal 14 of his group; Erik's 25-marker result is
// shown in the 12 markers of the table. The site's header texts are page text.
TEST_F(DnaTableSite, TableOfTwoFamilies) {
    Build(FullTable(), {{Setting("DNA Kit Name Header", "Kit"),
                         Setting("DNA Kit Name Header", "Kit &amp; &lt;Name&gt; é")}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string page = ReadText(site.Output() / "dna.htm");
    ExpectGolden(Content(site.Output() / "dna.htm"), "dna-table.htm");
    EXPECT_EQ(Occurrences(page, "href=\"dna.css\""), 1) << page;
    EXPECT_TRUE(Contains(page, "<th>Kit &amp; &lt;Name&gt; é</th>")) << page;
    EXPECT_FALSE(Contains(page, "CDATA")) << page;
    // The member whose ID the project lacks is reported, and the page is written all the same.
    EXPECT_EQ(Occurrences(log, "member ID &quot;999&quot; is not a person of the project; left "
                               "out."),
              1)
        << log;
}

// Only the varying markers (6 and 9) as columns, in letters; with two tables on the page the
// style sheet is linked once.
TEST_F(DnaTableSite, AbbreviatedSignatureInLetters) {
    const std::string members = Member("10") + Member("5") + Member("3");
    Build(DnaItem("ui91",
                  "<marker-display>Alphabetic</marker-display>"
                  "<marker-set>Abbreviated Signature</marker-set><haplogroup>Both</haplogroup>"
                  "<comment>Left</comment><name-option>Surname Only</name-option>",
                  Group("<modal-values>From this group</modal-values><show-modal>1</show-modal>",
                        members)) +
          DnaItem("ui92", "<comment>None</comment>", Group("", Member("12"))));
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string page = ReadText(site.Output() / "dna.htm");
    ExpectGolden(Content(site.Output() / "dna.htm"), "dna-table-abbreviated.htm");
    EXPECT_EQ(Occurrences(page, "href=\"dna.css\""), 1) << page;
}

// Regression: the caption, the table's title and the groups' names and descriptions went into
// the page as markup (a title could carry a script into every page that shows the table).
// They are text.
TEST_F(DnaTableSite, CaptionTitleAndGroupTextsAreText) {
    Build(DnaItem("ui91",
                  "<show-title>1</show-title><title>Y-DNA &lt;i&gt;of&lt;/i&gt; us</title>"
                  "<caption>&lt;script&gt;x()&lt;/script&gt; &amp; more</caption>",
                  Group("<show-title>1</show-title><title>&lt;b onclick=y()&gt;Öberg</title>"
                        "<description>Sons &lt;img src=z&gt;</description>",
                        Member("10"))));
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string page = Content(site.Output() / "dna.htm");
    for (const char* shown :
         {"\">Y-DNA &lt;i&gt;of&lt;/i&gt; us</th>",
          "<div class=\"dnacaption\">&lt;script&gt;x()&lt;/script&gt; &amp; more</div>",
          "\">&lt;b onclick=y()&gt;Öberg<div class=\"dnagroupdesc\">Sons &lt;img src=z&gt;</div>"})
        EXPECT_TRUE(Contains(page, shown)) << shown << "\n" << page;
}

// A table of a test the catalogue lacks fails its page; the build goes on.
TEST_F(DnaTableSite, UnknownTestFailsThePage) {
    Build(DnaItem("ui91", "", Group("", Member("10")), "FT-Y99"));
    EXPECT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_TRUE(Contains(log, "Custom page DNA")) << log;
    EXPECT_TRUE(Contains(log, "FT-Y99")) << log;
    EXPECT_FALSE(std::filesystem::exists(site.Output() / "dna.htm"));
}

} // namespace
