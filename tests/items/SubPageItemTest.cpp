/*
 * Feeds a sub page item small XML trees and compares the HTML it returns, and the fields it leaves
 * in the page, with literal text. The fixture builds the tree, and a factory gives the item
 * scripted children whose type, markup and emptiness are read from that same tree. Runs of
 * children of one content type end up in a shared list or table, and a section number on a child
 * decides which part of the page gets its markup. The page object lives as long as the test, so
 * whatever one call adds to it is still there for the next call unless the test clears or resets
 * it.
 */
#include "items/CQVUSubPage.h"
#include "platform/base/QVError.h"
#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"
#include "templating/PageServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A child item whose answers come from its own values: "ct" (content type), "html" (its part of
// the page, with the enclosing element it was given as "{tag}") and "keep" (take part even when
// empty).
class ScriptedItem : public IUserItem {
public:
    // A child without "ct" counts as type 15. The text goes through std::stoi, which throws on
    // text that does not begin with a number.
    int32_t ContentType(XmlNode item) override {
        return std::stoi(XmlDoc::ChildText(item, "ct", "15"));
    }
    std::string GetContent(XmlNode, CScriptPage&) override { return {}; }
    // Besides returning the markup this stores the "keep" value, so the answer of
    // IgnoreEmptyContent depends on this call having been made first for the same child.
    std::string GetSubPageContent(XmlNode item, CScriptPage&, const std::string& tag) override {
        std::string html = XmlDoc::ChildText(item, "html");
        // Only the first "{tag}" is replaced, and 5 is its length. With the enclosing element
        // "table", the text "{tag}-row" becomes "table-row".
        if (auto at = html.find("{tag}"); at != std::string::npos)
            html.replace(at, 5, tag);
        m_keep = XmlDoc::ChildText(item, "keep") == "1";
        return html;
    }
    // It is given no item to read, so it can only repeat what the last GetSubPageContent call
    // stored. Before that call it answers true, and an empty child may be dropped.
    bool IgnoreEmptyContent() override { return !m_keep; }
    int32_t ShowDialog(XmlNode) override { return DialogCancel; }
    int32_t PreAddDialog(XmlNode) override { return 0; }

private:
    bool m_keep = false;
};

// Each test gets a new fixture with its own document and page. The item under test is made anew in
// each Content call, so between two calls in one test only the page and the document carry
// anything over.
class SubPageItem : public ::testing::Test {
protected:
    // The page item with the children's markup; a "Chart" child stands for a chart of an unknown
    // kind, for which the factory gives no object.
    XmlNode Page(const std::string& children, const std::string& values = "") {
        // The document is kept in the fixture and not in a local, so that it is still there while
        // the test works with the returned root. The next call replaces it, so use only the node
        // from the latest call.
        doc = XmlDoc::FromString("<item t=\"SubPage\">" + values + children + "</item>", "test");
        return doc.Root();
    }
    std::string Content(XmlNode item) {
        CQVUSubPage subPage(
            [](XmlNode child) -> std::unique_ptr<IUserItem> {
                // A chart gets no object whether it is enabled or not. That lets the tests tell a
                // disabled chart, which is passed over, from an enabled one, which fails the page.
                if (XmlDoc::Attr(child, "t") == "Chart")
                    return nullptr;
                return std::make_unique<ScriptedItem>();
            },
            nullptr);
        return subPage.GetContent(item, page);
    }

    XmlDoc doc = XmlDoc::WithRoot("none");
    CScriptPage page{std::make_shared<PageServices>()};
};

// The arguments are pasted into the XML as they are, so markup in them has to be written with
// entities; the parser turns these back into angle brackets before the item sees the text. Further
// elements for the child go in through the last argument.
std::string Child(const std::string& ct, const std::string& html, const std::string& more = "") {
    return "<item t=\"Fake\"><enabled>1</enabled><ct>" + ct + "</ct><html>" + html + "</html>" +
           more + "</item>";
}
std::string Link(const std::string& text) {
    return Child("7", "&lt;li&gt;" + text + "&lt;/li&gt;");
}
// The markup is empty, so "keep" has to be 1: an empty child that may be ignored has no effect on
// the list, as the case of the link without an address shows.
std::string ListType(const std::string& title, const std::string& more = "") {
    return Child("8", "", "<keep>1</keep><title>" + title + "</title>" + more);
}

TEST_F(SubPageItem, RunsAreWrappedByContentType) {
    struct Case {
        const char* name;
        std::string children, expected;
    };
    // In the first case the types run 15, 7, 7, 8, 7, 10. The heading stays bare, the two links
    // share a ul, and type 8 ends that list and turns the next one into an ol. The picture then
    // closes the ol and is followed by the stretch div. Where two list types come in a row, the
    // first one holds.
    const std::vector<Case> cases = {
        {"heading, links, an ordered list with extra spacing and a picture",
         Child("15", "&lt;h2&gt;H&lt;/h2&gt;") + Link("a") + Link("b") +
             ListType("Ordered List", "<spacing>Extra Spacing</spacing>") + Link("c") +
             Child("10", "&lt;img&gt;"),
         "<h2>H</h2><ul class=\"spl\"><li>a</li><li>b</li></ul><ol class=\"spl splds\"><li>c</li>"
         "</ol><img><div class=\"stretch\"></div>"},
        {"a link without an address does not break the list",
         Link("a") + Child("7", "") + Link("b"), "<ul class=\"spl\"><li>a</li><li>b</li></ul>"},
        {"a settings-only child breaks the list",
         Link("a") + Child("0", "", "<keep>1</keep>") + Link("b"),
         "<ul class=\"spl\"><li>a</li></ul><ul class=\"spl\"><li>b</li></ul>"},
        {"a second list type in a row has no effect",
         ListType("Definition List") + ListType("Ordered List") + Link("a"),
         "<dl class=\"spl\"><li>a</li></dl>"},
        {"a list style has its line breaks as blanks",
         ListType("Unordered List", "<style>color:red;\nmargin:0</style>") + Link("a"),
         "<ul class=\"spl\" style=\"color:red; margin:0\"><li>a</li></ul>"},
        {"icon rows get the enclosing table and its name", Child("6", "&lt;{tag}-row&gt;"),
         "<table class=\"iconlegend\"><table-row></table>"},
        {"table rows then a link", Child("13", "&lt;tr&gt;") + Link("a"),
         "<table class=\"spt\"><tr></table><ul class=\"spl\"><li>a</li></ul>"},
        {"a disabled child and a disabled chart of an unknown kind are left out",
         "<item t=\"Chart\"><enabled>0</enabled></item>" +
             std::string("<item t=\"Fake\"><enabled>0</enabled><ct>7</ct><html>x</html></item>") +
             Link("a"),
         "<ul class=\"spl\"><li>a</li></ul>"},
    };
    // The same introduction goes in front of each case, which also checks that its line break
    // comes out as CR LF before the children's markup.
    for (const Case& c : cases)
        EXPECT_EQ(Content(Page(c.children, "<contents>Intro\n</contents>")),
                  "Intro\r\n" + c.expected)
            << c.name;
}

// A List Type child chooses the element from its title's first letter, adds the spacing class
// and writes its style on one line, for the next run of links.
TEST_F(SubPageItem, ListTypeShapesTheNextListOfLinks) {
    // The first letter is put in lower case and followed by "l", whatever the word is: "Numbered"
    // gives "nl" and "ordered" gives "ol". Only a missing or empty title falls back to "ul".
    const struct {
        const char* Name;
        std::string ListTypeValues;
        const char* OpenTag;
    } cases[] = {
        {"ordered, spacing, style",
         "<title>Ordered List</title><spacing>Extra Spacing</spacing>"
         "<style>margin-left:2em;</style>",
         "<ol class=\"spl splds\" style=\"margin-left:2em;\">"},
        {"definition", "<title>Definition List</title>", "<dl class=\"spl\">"},
        {"hand-written title", "<title>Numbered</title>", "<nl class=\"spl\">"},
        {"lower-case title", "<title>ordered</title>", "<ol class=\"spl\">"},
        {"no title", "", "<ul class=\"spl\">"},
        // An empty title would make the element "l".
        {"empty title", "<title/>", "<ul class=\"spl\">"},
        {"spacing is case-sensitive",
         "<title>Unordered List</title><spacing>extra spacing</spacing>", "<ul class=\"spl\">"},
        {"style lines in CR LF", "<style>a:1;&#13;\nb:2;</style>",
         "<ul class=\"spl\" style=\"a:1; b:2;\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Child is used here and not ListType, because ListType would write a title element even
        // for the case that must have none.
        const std::string listType = Child("8", "", "<keep>1</keep>" + c.ListTypeValues);
        const std::string tag = c.OpenTag;
        // The two characters after the opening bracket are the element's name, "ol" for the first
        // case. This works because the expected elements are all one letter and an "l".
        const std::string element = tag.substr(1, 2);
        EXPECT_EQ(Content(Page(listType + Link("a"))), tag + "<li>a</li></" + element + ">");
    }
    // The settings hold for one list: the next list after a break is plain again.
    EXPECT_EQ(Content(Page(ListType("Ordered List", "<spacing>Extra Spacing</spacing>") +
                           Link("a") + Child("15", "x") + Link("b"))),
              "<ol class=\"spl splds\"><li>a</li></ol>x<ul class=\"spl\"><li>b</li></ul>");
}

TEST_F(SubPageItem, ChildrenGoToTheirSections) {
    // Text put in beforehand shows that a section's markup is appended and does not replace what
    // is there: "side " and "S" give "side S". The child with section 3 appears in none of the
    // three results.
    page.ExtraSideBar = "side ";
    page.ExtraContent = "extra ";
    const std::string children = Link("main") + Child("15", "S", "<ps>1</ps>") +
                                 Child("15", "E", "<ps>2</ps>") + Child("15", "none", "<ps>3</ps>");
    EXPECT_EQ(Content(Page(children)), "<ul class=\"spl\"><li>main</li></ul>");
    EXPECT_EQ(page.ExtraSideBar, "side S");
    EXPECT_EQ(page.ExtraContent, "extra E");

    // A list type that ends one section sets the list of the next.
    page.ExtraSideBar.clear();
    // The list type has no section and so belongs to the main content, which stays empty because a
    // list opens only when a link arrives. The link is in section 1, so the ol opens there.
    EXPECT_EQ(Content(Page(ListType("Ordered List") +
                           Child("7", "&lt;li&gt;a&lt;/li&gt;", "<ps>1</ps>"))),
              "");
    EXPECT_EQ(page.ExtraSideBar, "<ol class=\"spl\"><li>a</li></ol>");
}

TEST_F(SubPageItem, WithoutChildrenTheContentIsTheItemsTextAlone) {
    page.ExtraSideBar = "side";
    EXPECT_EQ(Content(Page("", "<contents>a\nb</contents>")), "a\r\nb");
    EXPECT_EQ(page.ExtraSideBar, "side");
}

TEST_F(SubPageItem, ASectionThatIsNoNumberFailsThePage) {
    // The error has to leave GetContent; a section given as text must not be taken for the main
    // content.
    EXPECT_THROW(Content(Page(Child("15", "x", "<ps>side</ps>"))), QVError);
}

// A chart child of a kind the program does not know fails the page, so the build reports it,
// instead of leaving it out without a word.
TEST_F(SubPageItem, AnEnabledChartOfAnUnknownKindFailsThePage) {
    // The exception is caught by hand because its text is checked too: the child's "t" and "st"
    // values joined by a dot.
    try {
        Content(Page(Link("a") + "<item t=\"Chart\" st=\"Bogus\"><enabled>1</enabled></item>"));
        ADD_FAILURE() << "the page was made";
    } catch (const QVError& error) {
        EXPECT_EQ(error.Description(), "Unrecognized type: Chart.Bogus");
    }
}

TEST_F(SubPageItem, PagePropertiesFollowTheItem) {
    struct Case {
        std::string fileName, fileSpec, values;
        bool errorPage, mainPage;
        int32_t pageSet;
    };
    // The whole file name decides about the error page, so neither "4040.shtml" nor "404.html"
    // counts. Without a page set the number is 7, a known name is found although it is in lower
    // case, and an unknown name gives 0. Naming the main page's set does not make the page the
    // main page.
    const std::vector<Case> cases = {
        {"404.shtml", "404.shtml", "", true, false, 7},
        {"4040.shtml", "4040.shtml", "", false, false, 7},
        {"404.html", "404.html", "", false, false, 7},
        {"index", "index.htm", "<page-set>main page</page-set>", false, false, 1},
        {"other", "other.htm", "<page-set>No Such Set</page-set>", false, false, 0},
    };
    for (const Case& c : cases) {
        // One page serves all the cases, so it is reset before it gets the next names, and the
        // names have to be in place before Content runs.
        page.Reset();
        page.SetFileName(c.fileName);
        page.SetFileSpec(c.fileSpec);
        Content(Page("", c.values + "<description>d\n&lt;b&gt;</description>"));
        EXPECT_EQ(page.IsErrorPage, c.errorPage) << c.fileName;
        EXPECT_EQ(page.IsMainPage, c.mainPage) << c.fileName;
        EXPECT_EQ(page.PageSetNumber(), c.pageSet) << c.fileName;
    }
    // Page cannot write an "st" attribute, so the document is set directly. The page is not reset,
    // but the last case left IsMainPage false, so true can only come from this call.
    doc = XmlDoc::FromString("<item t=\"SubPage\" st=\"Main Page\"/>", "test");
    Content(doc.Root());
    EXPECT_TRUE(page.IsMainPage);
}

} // namespace
