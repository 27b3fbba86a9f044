#include "ui/model/CQVItemFind.h"

#include "sitedef/XmlDoc.h"

#include "tests/ui_model/SampleSiteDocument.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> Titles(const CQVItemFind& find) {
    std::vector<std::string> titles;
    for (const auto& found : find.Results())
        titles.push_back(found.Title);
    return titles;
}

class ItemFindTest : public testing::Test {
protected:
    ItemFindTest() {
        // A few titles the sample lacks, in a custom page and beside it; an item of
        // another list with a matching title, and an item without a title.
        XmlNode list = m_sample.Site.UserItemsElement();
        XmlNode home = XmlDoc::Children(list, "item").front();
        AddItem(home, "t1", "Mary's Letters");
        AddItem(list, "t2", "Say \"Hello\"");
        AddItem(list, "t3", "ÉCOLE Records");
        XmlDoc::SetAttr(XmlDoc::AppendElement(list, "item"), "id", "t4");
        XmlNode other = m_sample.Site.Documents().FindValueNode("Person Entry.Sections");
        EXPECT_TRUE(other);
        AddItem(other, "t5", "Mary's Sections");
    }
    static void AddItem(XmlNode parent, const std::string& id, const std::string& title) {
        XmlNode item = XmlDoc::AppendElement(parent, "item");
        XmlDoc::SetAttr(item, "t", "Text");
        XmlDoc::SetAttr(item, "id", id);
        XmlDoc::AppendElement(item, "title", title);
    }
    SampleSiteDocument m_sample;
};

} // namespace

TEST_F(ItemFindTest, FindsTitlesContainingTheTextAtAnyDepth) {
    struct Case {
        const char* text;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        // Nested in a custom page, any case of A to Z.
        {"MARY'S", {"Mary's Letters"}},
        {"hello", {"Say \"Hello\""}},
        {"say \"", {"Say \"Hello\""}},
        // Other capitals must match the lower-cased text: "É" in the title is not "é".
        {"école", {}},
        {"cole rec", {"ÉCOLE Records"}},
        {"descendants of", {"Descendants of [P]", "Descendants of [P] (indented)"}},
        {"no such title", {}},
    };
    CQVItemFind find;
    for (const Case& c : cases) {
        EXPECT_TRUE(find.Find(m_sample.Site, c.text)) << c.text;
        EXPECT_EQ(Titles(find), c.titles) << c.text;
    }
}

TEST_F(ItemFindTest, ATextWithBothQuotesFindsNothingAndEmptiesTheResults) {
    CQVItemFind find;
    ASSERT_TRUE(find.Find(m_sample.Site, "mary"));
    EXPECT_EQ(find.Results().size(), 1u);
    EXPECT_EQ(find.Results()[0].Title, "Mary's Letters");
    EXPECT_EQ(find.IdAt(0), "t1");
    EXPECT_EQ(find.IdAt(1), "");
    EXPECT_EQ(find.IdAt(-1), "");

    EXPECT_FALSE(find.Find(m_sample.Site, "Mary's \"x\""));
    EXPECT_TRUE(find.Results().empty());
}
