// The paged and indented pedigree charts in whole site builds: their pages over the family
// and the pedigree projects, the pages of a paged chart linking each other and the person
// entries linking the right page, and the walks ending on a parent loop and without a
// generation limit.
#include "tests/charts/ChartsSiteFixture.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ChartsSiteFixture;

// The pedigree project with its parent-child rows (each recorded father and mother, primary),
// a fifth generation (Lars the father of Adam) and Ida, Olof's aunt, as his foster mother.
TMGFixture::Project PedigreeWithFamilies() {
    TMGFixture::Project project = PedigreeProject();
    TMGFixture::Table& people = project.Tables.at("$");
    const auto column = [&people](const std::string& name) {
        std::size_t i = 0;
        while (people.Columns.at(i) != name)
            ++i;
        return i;
    };
    const std::size_t perNo = column("PER_NO");
    const std::size_t father = column("FATHER");
    const std::size_t mother = column("MOTHER");
    for (auto& row : people.Rows)
        if (row.Values[perNo] == "1")
            row.Values[father] = "8";

    TMGFixture::Table families;
    families.Columns = {"RECNO", "CHILD", "PARENT", "PTYPE", "PRIMARY", "DSID"};
    int recNo = 0;
    const auto add = [&](const std::string& child, const std::string& parent,
                         const std::string& type, const std::string& primary) {
        families.Rows.push_back(
            {false, {std::to_string(++recNo), child, parent, type, primary, "1"}});
    };
    for (const auto& row : people.Rows) {
        if (row.Values[father] != "0")
            add(row.Values[perNo], row.Values[father], "1", "T");
        if (row.Values[mother] != "0")
            add(row.Values[perNo], row.Values[mother], "2", "T");
    }
    add("7", "12", "3", "F");
    project.Tables["F"] = families;
    return project;
}

// The extended pedigree project with the charts of the tests that read only their own chart
// pages and the entries' links to them, built once. An indented chart's element ids count the
// site's items before it, so the one compared with a golden file comes first.
class PedigreeKinds : public SharedChartsSite<PedigreeKinds> {
public:
    static std::unique_ptr<BuildSite> Prepare() {
        auto site = std::make_unique<BuildSite>(PedigreeWithFamilies(), "proj\\pedigree__.pjc");
        site->EditSdf({{ItemsMarker, ItemsMarker + Items()}});
        return site;
    }
    static std::string Items();
};

// The family's four generations: one page of the paged chart (no page behind the last column)
// and the indented list with its buttons and scripts (the descendView files themselves are
// copied by the support-files step of a full build).
TEST_F(PedigreeKinds, FamilyPages) {
    // Over the family project: a site of its own.
    auto own = std::make_unique<BuildSite>();
    own->EditSdf(
        {{ItemsMarker, ItemsMarker + ChartItem("paged", "Pedigree (Paged)", "pedpaged", "19") +
                           ChartItem("indented", "Indented Pedigree", "pedind", "19",
                                     "<use-chart-colors>1</use-chart-colors>")}});
    ASSERT_TRUE(own->Open()) << own->Out();
    ASSERT_EQ(own->Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << own->Log();
    ExpectGolden(Content(own->Output() / "pedpaged-0.htm"), "family-pedigree-paged.htm");
    EXPECT_FALSE(std::filesystem::exists(own->Output() / "pedpaged.htm"));
    EXPECT_FALSE(std::filesystem::exists(own->Output() / "pedpaged-1.htm"));
    ExpectGolden(Content(own->Output() / "pedind.htm"), "family-pedigree-indented.htm");
    const std::string page = ReadText(own->Output() / "pedind.htm");
    EXPECT_TRUE(Contains(page, "descendview/jquery.descendview.min.js")) << page;
    EXPECT_TRUE(Contains(page, "').descendView({animated:'fast',control:'#tc")) << page;
}

// Five generations on pages of four: Adam, in the last column of Olof's page, roots a page of
// his own with his father Lars. The pages link each other, and the person entries of Lars and
// Adam link the page that shows them.
TEST_F(PedigreeKinds, PagedChartPagesAndMembership) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string first = Content(site.Output() / "olof-0.htm");
    const std::string adam = Content(site.Output() / "olof-3.htm");
    ExpectGolden(first, "collapse-pedigree-paged-0.htm");
    ExpectGolden(adam, "collapse-pedigree-paged-3.htm");
    EXPECT_EQ(Occurrences(first, "class=\"cnavnext\""), 1) << first;
    EXPECT_TRUE(Contains(first, "href=\"olof-3.htm\"")) << first;
    EXPECT_TRUE(Contains(adam, "<a class=\"cnavprev\"")) << adam;
    EXPECT_TRUE(Contains(adam, "href=\"olof-0.htm\"")) << adam;
    EXPECT_TRUE(Contains(adam, "Lars Ek")) << adam;
    // Adam's second line (through Sara) is drawn without his father: no second page.
    EXPECT_FALSE(Exists("olof-8.htm"));

    // Lars, and Adam in both his boxes.
    const std::string entries = Page("g0/p1.htm");
    EXPECT_TRUE(Contains(entries, "olof-3.htm#a4")) << entries;
    EXPECT_TRUE(Contains(entries, "olof-3.htm#a3")) << entries;
    EXPECT_TRUE(Contains(entries, "olof-0.htm#a8")) << entries;
}

// Olof's indented pedigree: the shared ancestors once with duplicates suppressed (the repeat
// with its up button), and the foster mother only when non-primary parents are asked for.
TEST_F(PedigreeKinds, IndentedRepeatsAndNonPrimaryParents) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string dups = Content(site.Output() / "dups.htm");
    ExpectGolden(dups, "collapse-pedigree-indented.htm");
    EXPECT_EQ(Occurrences(dups, " icduplicate icg"), 3) << dups;
    EXPECT_EQ(Occurrences(dups, ">Lars Ek</a>"), 1) << dups;
    EXPECT_TRUE(Contains(dups, "icnonprimary")) << dups;
    EXPECT_TRUE(Contains(dups, "legendbox")) << dups;

    const std::string plain = Content(site.Output() / "plain.htm");
    EXPECT_EQ(Occurrences(plain, ">Lars Ek</a>"), 2) << plain;
    EXPECT_FALSE(Contains(plain, "icduplicate")) << plain;
    EXPECT_FALSE(Contains(plain, "Ida Berg")) << plain;
    EXPECT_FALSE(Contains(plain, "legendbox")) << plain;
}

// Loop and Pool recorded as each other's father: with no generation limit both kinds end,
// the indented list at the repeat of Loop among his own ancestors.
TEST_F(PedigreeKinds, ParentLoopEndsWithoutGenerationLimit) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string list = Content(site.Output() / "nilsind.htm");
    EXPECT_TRUE(Contains(list, "<!-- 4 people -->")) << list;
    EXPECT_EQ(Occurrences(list, " icduplicate icg"), 1) << list;
    EXPECT_TRUE(Contains(list, "rev=\"#a1\"")) << list;
    const std::string paged = Content(site.Output() / "nilspaged-0.htm");
    EXPECT_EQ(Occurrences(paged, "<div id="), 4) << paged;
    EXPECT_FALSE(Contains(paged, "cnavnext")) << paged;
}

// "Generations" counts the subject as the first: 1 shows him alone, 3 his parents and
// grandparents.
TEST_F(PedigreeKinds, IndentedGenerations) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string one = Content(site.Output() / "one.htm");
    EXPECT_TRUE(Contains(one, "<!-- 1 people -->")) << one;
    EXPECT_FALSE(Contains(one, "icodd")) << one;
    const std::string three = Content(site.Output() / "three.htm");
    EXPECT_TRUE(Contains(three, "<!-- 5 people -->")) << three;
    EXPECT_FALSE(Contains(three, "icg3")) << three;
}

// Two indented charts on one custom page: ids from their items, one set of script files, and
// the second chart's anchors going on from the first's.
TEST_F(PedigreeKinds, IndentedChartsOnOnePage) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string page = Page("mycharts.htm");
    EXPECT_EQ(Occurrences(page, "descendview/jquery.descendview.min.js"), 1) << page;
    EXPECT_EQ(Occurrences(page, "qv.initUpLinks("), 1) << page;
    // Each chart's element ids and script call from the id the site file gives its item.
    EXPECT_EQ(Occurrences(page, "<ul id=\"tui"), 2) << page;
    EXPECT_EQ(Occurrences(page, "').descendView("), 2) << page;
    EXPECT_EQ(Occurrences(page, "id=\"a1\""), 1) << page;
}

std::string PedigreeKinds::Items() {
    // IndentedRepeatsAndNonPrimaryParents
    std::string items = ChartItem("dups", "Indented Pedigree", "dups", "7",
                                  "<suppress-duplicates>1</suppress-duplicates>"
                                  "<non-primary-parents>1</non-primary-parents>") +
                        ChartItem("plain", "Indented Pedigree", "plain", "7");
    // PagedChartPagesAndMembership
    items += ChartItem("olof", "Pedigree (Paged)", "olof", "7");
    // ParentLoopEndsWithoutGenerationLimit
    const std::string unlimited = "<generations>Unlimited</generations>";
    items += ChartItem("nilsind", "Indented Pedigree", "nilsind", "11", unlimited) +
             ChartItem("nilspaged", "Pedigree (Paged)", "nilspaged", "11", unlimited);
    // IndentedGenerations
    items += ChartItem("gen1", "Indented Pedigree", "one", "7", "<generations>1</generations>") +
             ChartItem("gen3", "Indented Pedigree", "three", "7", "<generations>3</generations>");
    // IndentedChartsOnOnePage
    const std::string content = "<item-class>Content Item</item-class>";
    items += "<item t=\"SubPage\" id=\"cp\"><title>Charts</title><menu>None</menu>"
             "<url>mycharts</url><enabled>1</enabled>" +
             ChartItem("one", "Indented Pedigree", "", "5", content) +
             ChartItem("two", "Indented Pedigree", "", "6", content) + "</item>";
    return items;
}

} // namespace
