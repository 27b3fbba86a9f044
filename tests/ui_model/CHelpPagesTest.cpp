/*
 * Checks how CHelpPages finds, opens and searches the pages of a help folder. A section's text
 * becomes a page name, and SectionPage tries those names along a chain of nodes until one exists
 * as a file. ResourceTarget separates addresses from local paths, and Search writes its hits to a
 * results page that lives no longer than the object. The fixture builds the help folder on disk
 * page by page, so each test decides what exists at each call.
 */
#include "ui/model/CHelpPages.h"

#include "foundation/FindAndReplace.h"

#include "tests/support/ScratchFolder.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

TEST(CHelpPagesTest, PageNamesFollowTheSectionKind) {
    struct Case {
        const char* text;
        bool isStyle;
        const char* page;
    };
    // The kind picks the prefix and the rest is lower-cased without spaces or punctuation: "Person
    // Entry" gives sec + personentry, and "Page Strings" loses " Strings" and gives str + page.
    // "Strings" alone has no leading space to match and gets no prefix. "Styles" takes the style
    // prefix even with isStyle false.
    const Case cases[] = {
        {"Person Entry", false, "secpersonentry.htm"},
        {"Page Strings", false, "strpage.htm"},
        {"Menu Bar", true, "stylemenubar.htm"},
        {"Styles", false, "stylestyles.htm"},
        {"Strings", false, "strings.htm"},
        {"STRINGS", false, "strings.htm"},
        // Only " Strings" in exactly this case is removed; any case marks a strings section.
        {"Index STRINGS", false, "strindexstrings.htm"},
        {"A/B: C-D\\E", false, "secabcde.htm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHelpPages::PageName(c.text, c.isStyle), c.page) << c.text;
}

class CHelpPagesFolderTest : public testing::Test {
protected:
    CHelpPagesFolderTest() : m_help(m_scratch.Path()) {}

    // The help folder first appears with this call; a test that never calls it runs without one.
    fs::path Page(const std::string& name, const std::string& text = "<html></html>") {
        return m_scratch.Write("help/" + name, text);
    }

    // Must stay declared before m_help, which is constructed from its path.
    ScratchFolder m_scratch;
    CHelpPages m_help;
};

TEST_F(CHelpPagesFolderTest, SectionPageClimbsToTheFirstExistingPage) {
    const auto styles = [](const std::string& tag) { return tag != "Site"; };
    // The chain runs from the section outwards. Pages are added from the outermost node inwards,
    // and each new one must win over the one before, which shows that the nearest page is taken
    // and that files are looked up at each call.
    const std::vector<CHelpPages::Node> chain = {
        {"MenuBar", "Menu Bar"}, {"Styles", "Styles"}, {"Site", "Site"}};
    EXPECT_EQ(m_help.SectionPage(chain, styles), m_help.IndexPage());
    EXPECT_EQ(m_help.SectionPage({}, styles), m_help.IndexPage());
    const fs::path site = Page("secsite.htm");
    EXPECT_EQ(m_help.SectionPage(chain, styles), site);
    const fs::path parent = Page("stylestyles.htm");
    EXPECT_EQ(m_help.SectionPage(chain, styles), parent);
    const fs::path own = Page("stylemenubar.htm");
    EXPECT_EQ(m_help.SectionPage(chain, styles), own);
}

TEST_F(CHelpPagesFolderTest, ResourceTargetsOpenAddressesAsTheyStand) {
    EXPECT_EQ(m_help.ResourceTarget(""), "");
    // "Mailto:" with a capital shows that the scheme is matched in any letter case.
    for (const char* address : {"https://example.org/x", "http://example.org", "Mailto:a@b.c"})
        EXPECT_EQ(m_help.ResourceTarget(address), address);
    EXPECT_EQ(m_help.ResourceTarget("docs\\readme.txt"),
              (m_scratch.Path() / "docs/readme.txt").string());
    // Without a scheme even a www name is a path below the base folder.
    EXPECT_EQ(m_help.ResourceTarget("www.example.org"),
              (m_scratch.Path() / "www.example.org").string());
}

TEST_F(CHelpPagesFolderTest, SearchWritesAPrivateResultsPageWithTheTargetEncoded) {
    Page("a.htm", "<html><head><title>Alpha page</title></head><body>x <b>&amp; y</body></html>");
    Page("b.htm", "<html><head><title>Beta</title></head><body>nothing here</body></html>");
    FindAndReplace finder;
    // The pattern contains a tag, so it can only match the page's source, not its visible text.
    finder.SetPattern("x <b>");
    const fs::path page = m_help.Search(finder);
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.filename(), "qv-search.htm");
    EXPECT_NE(page.parent_path(), fs::temp_directory_path());
    // The mask leaves the permission bits alone, which must be exactly those of the owner.
    EXPECT_EQ(fs::status(page.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    const std::string text = ReadText(page);
    EXPECT_NE(text.find("Search Results"), std::string::npos);
    EXPECT_NE(text.find("Search target: <STRONG>x &lt;b&gt;</STRONG>"), std::string::npos);
    EXPECT_NE(text.find("Alpha page"), std::string::npos);
    EXPECT_EQ(text.find("Beta"), std::string::npos);

    // A search that finds nothing leaves no old results behind.
    finder.SetPattern("absent-word");
    EXPECT_TRUE(m_help.Search(finder).empty());
    EXPECT_FALSE(fs::exists(page));
}

TEST_F(CHelpPagesFolderTest, ResultsFolderGoesWithTheObject) {
    Page("a.htm", "<html><body>word</body></html>");
    fs::path folder;
    {
        CHelpPages help(m_scratch.Path());
        FindAndReplace finder;
        finder.SetPattern("word");
        folder = help.Search(finder).parent_path();
        // Without this check the last one would also pass if no folder had ever been made.
        ASSERT_TRUE(fs::exists(folder));
    }
    EXPECT_FALSE(fs::exists(folder));
}

TEST(CHelpPagesTest, HelpFolderIsFoundInAnyLetterCase) {
    ScratchFolder scratch;
    const fs::path page = scratch.Write("Help/index.htm", "x");
    EXPECT_EQ(CHelpPages(scratch.Path()).IndexPage(), page);
}

TEST_F(CHelpPagesFolderTest, SearchWithoutAHelpFolderIsAnError) {
    FindAndReplace finder;
    finder.SetPattern("x");
    EXPECT_ANY_THROW(m_help.Search(finder));
}

} // namespace
