/*
 * Checks how the settings of person section items are read, written back to XML and interpreted
 * for a build. The editing tests parse a single item element, load its values as a map, save them
 * and compare the child elements that result. The build tests instead put items into a full site
 * document and query the settings functions through its CQVDFile, so they also cover which item is
 * found and whether it is enabled. Each test builds its own documents, and nothing is shared
 * between tests.
 */
#include "foundation/XML_Utilities.h"
#include "narrative/CQVPersonSectionSettings.h"
#include "narrative/CQVUPersonSection.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/IChoiceLists.h"
#include "sitedef/XmlDoc.h"
#include "tmg/CTMGTagTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

namespace {

using Values = std::map<std::string, std::string>;

// A site document whose "Person Entry.Sections" holds the given items.
struct Site {
    // The property definitions must be loaded and the default values created first, because the
    // sections node looked up next belongs to that value tree.
    explicit Site(const std::string& items) {
        CQVNoChoiceLists lists;
        docs.Properties_Load(std::filesystem::path(QV_SOURCE_DIR) / "data" / "pd.xml", lists);
        docs.Values_Create();
        XmlNode sections = docs.FindValueNode("Person Entry.Sections");
        // XML allows one root element only, so the wrapper lets a test pass several items, or
        // none, in one string.
        XmlDoc parsed = XmlDoc::FromString("<p>" + items + "</p>", "test");
        for (XmlNode item : XmlDoc::Children(parsed.Root(), "item"))
            XmlDoc::AppendCopy(sections, item);
    }
    // Members are built in declaration order, so docs must stay above sdf, which is constructed
    // from it. The constructor body fills docs only after both exist.
    CQVSiteDocuments docs;
    CQVDFile sdf{docs};
};

// The arguments are pasted in unescaped, so children must be well-formed XML. The kind serves as
// both the subtype and the title.
std::string Section(const std::string& kind, const std::string& children,
                    const std::string& enabled = "1") {
    return "<item t=\"Person Section\" st=\"" + kind + "\"><title>" + kind + "</title><enabled>" +
           enabled + "</enabled>" + children + "</item>";
}

// Lists the child elements as name=text in document order, so a comparison also catches wrong
// order, leftovers and duplicates. Nodes that are not elements are skipped.
std::vector<std::string> ChildNames(XmlNode item) {
    std::vector<std::string> names;
    for (XmlNode child : item.Children())
        if (child.NodeType() == XmlNode::ElementNode)
            names.push_back(child.Name() + "=" + child.Text());
    return names;
}

} // namespace

TEST(PersonSection, ItemHasNoContentAndLeavesEditingToTheWindow) {
    XmlDocument doc = XML_Utilities::XML_LoadString(Section("sn", ""));
    CQVUPersonSection headless;
    EXPECT_EQ(headless.ContentType(doc.Root()), IUserItem::SettingsOnly);
    EXPECT_FALSE(headless.IgnoreEmptyContent());
    EXPECT_EQ(headless.PreAddDialog(doc.Root()), 0);
    EXPECT_EQ(headless.ShowDialog(doc.Root()), IUserItem::DialogCancel);
    // The callback answers OK only for a non-null node, so the result shows that the item itself
    // reaches the window. Without a callback, as above, the dialog counts as cancelled.
    CQVUPersonSection windowed([](XmlNode item) { return item ? IUserItem::DialogOK : 0; });
    EXPECT_EQ(windowed.ShowDialog(doc.Root()), IUserItem::DialogOK);
}

TEST(PersonSection, StartingValuesAndSaving) {
    XmlDocument family = XML_Utilities::XML_LoadString(
        "<item t=\"Person Section\" st=\"fs\"><title>Family Sections</title></item>");
    const Values start = CQVPersonSectionSettings::LoadValues(family.Root());
    // The item holds only a title, so all of these are starting values for its kind.
    EXPECT_EQ(start, (Values{{"spouses", "All Spouses"},
                             {"heading-format", "Family N: ..."},
                             {"use-heading-sentence", "0"},
                             {"sentence", ""},
                             {"note-event", "Ignore"},
                             {"marriage-tags", "Never"}}));
    CQVPersonSectionSettings::SaveItem(family.Root(), "Family Sections", true, start);
    // The settings follow title and enabled in an order of their own, not the alphabetical order
    // of the map. An empty sentence is still written as an element.
    EXPECT_EQ(ChildNames(family.Root()),
              (std::vector<std::string>{"title=Family Sections", "enabled=1", "spouses=All Spouses",
                                        "heading-format=Family N: ...", "use-heading-sentence=0",
                                        "sentence=", "note-event=Ignore", "marriage-tags=Never"}));

    // A flag is normalised on loading: "yes" becomes "1", while "0" stays.
    XmlDocument lifespan = XML_Utilities::XML_LoadString(
        "<item t=\"Person Section\" st=\"ls\"><title>x</title><show-gender>0</show-gender>"
        "<show-id>yes</show-id></item>");
    EXPECT_EQ(CQVPersonSectionSettings::LoadValues(lifespan.Root()),
              (Values{{"show-gender", "0"}, {"show-id", "1"}}));
    CQVPersonSectionSettings::SaveItem(lifespan.Root(), "Gender, ID, Lifespan", false,
                                       {{"show-gender", "1"}, {"show-id", "1"}});
    EXPECT_EQ(ChildNames(lifespan.Root()),
              (std::vector<std::string>{"title=Gender, ID, Lifespan", "enabled=0", "show-gender=1",
                                        "show-id=1"}));

    // Settings of other kinds are dropped; a combo value that is no choice is not taken.
    XmlDocument explorer = XML_Utilities::XML_LoadString(
        "<item t=\"Person Section\" st=\"fex\"><title>Family Explorer</title>"
        "<fex-format>Sideways</fex-format><spouses>All Spouses</spouses><text>x</text></item>");
    const Values fex = CQVPersonSectionSettings::LoadValues(explorer.Root());
    EXPECT_EQ(fex, (Values{{"fex-format", "Icon"}}));
    // Saving must also remove the stale spouses and text elements from the item, not just leave
    // them out of the map.
    CQVPersonSectionSettings::SaveItem(explorer.Root(), "Family Explorer", true, fex);
    EXPECT_EQ(ChildNames(explorer.Root()),
              (std::vector<std::string>{"title=Family Explorer", "enabled=1", "fex-format=Icon"}));

    EXPECT_TRUE(CQVPersonSectionSettings::TitleEditable("lit"));
    EXPECT_TRUE(CQVPersonSectionSettings::TitleEditable("clr"));
    EXPECT_FALSE(CQVPersonSectionSettings::TitleEditable("sn"));
    EXPECT_TRUE(CQVPersonSectionSettings::SettingsOf("im").empty());
}

TEST(PersonSection, BuildReadsFamilySettings) {
    struct Case {
        std::string children;
        bool allSpouses;
        int32_t threshold;
        std::string heading;
    };
    // Absent settings do not read as the editor's starting values: an item without children gives
    // false and 0, not all spouses and never. "Never" becomes the largest int32_t. The spouses
    // value is compared with case, the marriage-tags text without, so "more than 12 TAGS" still
    // gives 12. A heading needs both the flag and a sentence, and gets a fixed suffix.
    const Case cases[] = {
        {"", false, 0, ""},
        {"<spouses>All Spouses</spouses><marriage-tags>Never</marriage-tags>", true,
         std::numeric_limits<int32_t>::max(), ""},
        {"<spouses>all spouses</spouses><marriage-tags>more than 12 TAGS</marriage-tags>", false,
         12, ""},
        {"<marriage-tags>More than 6 tags</marriage-tags><use-heading-sentence>1"
         "</use-heading-sentence><sentence>[P] and [PO]</sentence>",
         false, 6, "[P] and [PO]<[M0]>[:NP:]"},
        {"<marriage-tags>Sometimes</marriage-tags><use-heading-sentence>1</use-heading-sentence>",
         false, 0, ""},
    };
    for (const Case& c : cases) {
        // The second section always asks for all spouses, so the cases expecting false prove that
        // the first one decides.
        Site site(Section("fs", c.children) + Section("fs", "<spouses>All Spouses</spouses>"));
        EXPECT_EQ(CQVPersonSectionSettings::AllSpouses(site.sdf), c.allSpouses) << c.children;
        EXPECT_EQ(CQVPersonSectionSettings::MarriageTagThreshold(site.sdf), c.threshold)
            << c.children;
        EXPECT_EQ(CQVPersonSectionSettings::HeadingSentence(site.sdf), c.heading) << c.children;
    }
}

TEST(PersonSection, NoteEventAndButtons) {
    // No tag types are loaded, so no event name can be found. That gives 0, distinct from the -1
    // for "ignore".
    CTMGTagTypes none;
    Site ignore(Section("fs", "<note-event>ignore</note-event>"));
    EXPECT_EQ(CQVPersonSectionSettings::NoteEventType(ignore.sdf, none), -1);
    Site unknown(Section("fs", "<note-event>FamilySectionNote</note-event>"));
    EXPECT_EQ(CQVPersonSectionSettings::NoteEventType(unknown.sdf, none), 0);

    EXPECT_TRUE(CQVPersonSectionSettings::ButtonShowsIcon("Icon and Text"));
    EXPECT_FALSE(CQVPersonSectionSettings::ButtonShowsIcon("Text"));
    EXPECT_TRUE(CQVPersonSectionSettings::ButtonShowsText("icon and TEXT", "Explore"));
    // Text is not shown when the label is empty, even if the format asks for it.
    EXPECT_FALSE(CQVPersonSectionSettings::ButtonShowsText("Text", ""));
}

TEST(PersonSection, SubjectIDsAndClearing) {
    std::vector<std::string> reports;
    auto report = [&](const std::string& text) { reports.push_back(text); };
    // The list is split at semicolons and blanks are trimmed. The empty entry is skipped silently,
    // while x7 is skipped with a report, hence exactly one report.
    Site on(Section("rl", "<subject-ids>5; 12;x7;; 30</subject-ids>"));
    EXPECT_EQ(CQVPersonSectionSettings::SubjectIDs(on.sdf, report),
              (std::vector<int32_t>{5, 12, 30}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("'x7'"), std::string::npos);
    // A disabled section yields no subjects, even though its list is valid.
    Site off(Section("rl", "<subject-ids>5</subject-ids>", "0"));
    EXPECT_TRUE(CQVPersonSectionSettings::SubjectIDs(off.sdf, report).empty());

    // "Left" shows that case is ignored. "BOTH" alone would not, since unknown values also fall
    // back to both.
    EXPECT_EQ(CQVPersonSectionSettings::ClearElement("Left"),
              "<div class=\"pe-clear-left\"></div>");
    EXPECT_EQ(CQVPersonSectionSettings::ClearElement("BOTH"),
              "<div class=\"pe-clear-both\"></div>");
    // An unknown value is replaced, not copied, so its markup never reaches the class attribute.
    EXPECT_EQ(CQVPersonSectionSettings::ClearElement("x\"><script>"),
              "<div class=\"pe-clear-both\"></div>");
}
