/*
 * Checks the property definitions that are loaded from pd.xml and the classes that read and change
 * them. The first two tests hold the full definitions against a list of quoted names and against
 * rules on keys, dependencies and defaults. Later ones write a short pd.xml to a scratch folder,
 * load it and create the values from it, in that order. CQVProperty and CQVSections then work on
 * the same documents object, so what one of them changes, the other sees.
 */
#include "SdfTestSupport.h"

#include "foundation/CStrings.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVProperty.h"
#include "sitedef/CQVSections.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using namespace SdfTest;

namespace {

// Names the pieces of the program quote that pd.xml deliberately does not define.
const std::set<std::string> DeliberatelyAbsent = {
    // Settings of older file layouts. The upgrade reads them from old files and removes them
    // ("takes" them); defining them would put them back into every file and make the upgrade
    // see values that no old file held.
    "Format.BMDB First",
    "Format.Custom Flags",
    "Format.Family Section",
    "Format.FamilySectionNote",
    "Format.Force BMDB Sequence",
    "Format.Format",
    "Format.HTML Format",
    "Format.Index Groups",
    "Format.Last Edited Date",
    "Format.Person Entry Chart List",
    "Format.Reference Field",
    "Format.Repeat Marriage Tags",
    "Format.Show Gender",
    "Format.Show Pop-Up Pedigree",
    "Format.Show Surname Counts",
    "Format.Show TMG ID",
    "People.Flag Field",
    "People.Flag Include",
    "People.Show Excluded Children",
    "People.Show Excluded Parents",
    "People.Show Excluded Principals",
    "People.Show Excluded Witnesses",
    "People.Suppress Details for Living People",
    "People.Suppress Marriages for Living People",
    "Person Pages.Extra Person Bottom",
    "Person Pages.Extra Person Top",
    "Relationships.Subject IDs",
    "Site.MapQuest Key",
    "Site.Yahoo! Maps Key",
    "User Items.MapQuest Key",
    "User Items.Yahoo! Maps Key",
    "Language.Default to English",
    "Dates.PUP Date Format",
    "Dates.Person Lifespan Format",
    "Dates.Person Lifespan Option",
    "Exhibits.Output Folder",
    "Media.Add CD AutoRun Files",
    // Style properties: the style-sheet scripts add their sections at run time.
    "System-system-egib.height",
    "System-system-egib.width",
    "System-system-egic.thumb-height",
    "System-system-egic.thumb-width",
    // The item-type chooser's key for list-of-people columns, not a property.
    "List of People.Items",
};

// A tree that refuses a key used twice, so that filling it proves section names unique. It also
// records which nodes were added collapsed.
class RejectingTree : public ISectionTree {
public:
    void Clear() override { keys.clear(); }
    void AddNode(const std::string&, const std::string& key, const std::string&,
                 bool expanded) override {
        // insert reports false for a key already in the set. The throw comes before the collapsed
        // check, so a refused node leaves no trace in either set.
        if (!keys.insert(key).second) {
            throw QVError(35602, "Key is not unique in collection", "TreeView");
        }
        if (!expanded) {
            collapsed.insert(key);
        }
    }
    std::set<std::string> keys;
    std::set<std::string> collapsed;
};

} // namespace

TEST(PropertyDefinitions, EveryQuotedNameIsDefinedExceptTheDeliberateOnes) {
    LoadedDocuments loaded;
    std::ifstream names(TestDataFolder() / "property-names.txt");
    std::string name;
    int checked = 0;
    while (std::getline(names, name)) {
        // Blank lines are neither looked up nor counted, so they can't help to reach the minimum
        // at the end.
        if (name.empty()) {
            continue;
        }
        ++checked;
        // The check works both ways: defining one of these names in pd.xml fails the test just as
        // a missing ordinary name does.
        if (DeliberatelyAbsent.count(name)) {
            EXPECT_FALSE(loaded.Docs.FindDefinition(name)) << name << " should stay absent";
        } else {
            EXPECT_TRUE(loaded.Docs.FindDefinition(name)) << name << " is not in pd.xml";
        }
    }
    // If the list could not be opened, the loop would not run and nothing above would fail. This
    // minimum turns an absent or badly cut list into a failure.
    EXPECT_GT(checked, 300);
}

TEST(PropertyDefinitions, SectionNamesAreUniqueAndDependenciesNameDefinedProperties) {
    LoadedDocuments loaded;
    RejectingTree tree;
    CQVSections sections(loaded.Docs);
    // RejectingTree throws on the first repeated key, so a fill without an exception means the
    // keys were unique.
    EXPECT_NO_THROW(sections.FillTreeView(tree));
    EXPECT_TRUE(tree.collapsed.count("Strings"));
    EXPECT_TRUE(tree.collapsed.count("Virtual Witnesses"));
    EXPECT_FALSE(tree.collapsed.count("Site Settings"));
    // A file's nested sections are not read back, so no section of pd.xml holds one that has
    // properties.
    EXPECT_TRUE(loaded.Docs.Definitions().Select(XmlNode(), "/*/s/s/s[p]").empty());
    // A misspelt depends-on name would otherwise go unnoticed here, so the text is looked up as a
    // full section and property name.
    for (XmlNode dep : loaded.Docs.Definitions().Select(XmlNode(), "//depends-on")) {
        EXPECT_TRUE(loaded.Docs.FindDefinition(XmlDoc::Text(dep))) << XmlDoc::Text(dep);
    }
    // Every choice default is one of its choices (lists completed at load are checked too).
    for (XmlNode p : loaded.Docs.Definitions().Select(XmlNode(), "//p[@t='Choice']")) {
        std::string list = XmlDoc::ChildText(p, "x");
        std::string value = XmlDoc::ChildText(p, "v");
        std::string section = XmlDoc::ChildText(XmlDoc::Parent(p), "n");
        // A choice with no list or no default has nothing to compare and is passed over.
        if (!list.empty() && !value.empty()) {
            // The -1 handed in is the answer for a value that is not in the list, so any other
            // result means the default was found.
            EXPECT_NE(CStrings().ListIndex(list, value, -1), -1)
                << section << "." << XmlDoc::ChildText(p, "n") << " default " << value;
        }
    }
}

namespace {

// The entries serve different tests. Stray lies directly in the first-level group, Note and Inner
// are comments, and Sub is a real property inside another one. Master, Slave and Chained form a
// chain of two dependencies, Odd has an enabled text that is neither 0 nor 1, and Nested is a
// section on the third level. Renaming or moving one of them breaks the paths and names the tests
// use.
const char* SmallDefinitions = R"(<pd>
  <s><n>Group</n>
    <p t="Text"><n>Stray</n><v>x</v></p>
    <s><n>Main</n><dn>Main Section</dn>
      <p t="Text"><n>Title</n><v>Hello</v></p>
      <p t="Comment"><n>Note</n><v>Read me</v></p>
      <p t="Checkbox"><n>Flags</n><v>0</v><p t="Comment"><n>Inner</n><v>i</v></p>
        <p t="Checkbox"><n>Sub</n><v>1</v></p></p>
      <p t="Choice"><n>Layout</n><v>A</v><x src="folders:Layouts">A||B</x></p>
      <p t="Checkbox"><n>Master</n><v>1</v></p>
      <p t="Checkbox"><n>Slave</n><v>0</v><depends-on>Main.Master</depends-on>
        <depends-test>eq</depends-test><depends-value>1</depends-value></p>
      <p t="Checkbox"><n>Chained</n><v>0</v><depends-on>Main.Slave</depends-on>
        <depends-test>ne</depends-test><depends-value>1</depends-value></p>
      <p t="Text"><n>Odd</n><v>o</v><enabled>yes</enabled></p>
      <p t="Text"><n>Extras</n><ini-choices src="Extras"/></p>
      <s><n>Nested</n><p t="Text"><n>Deep</n><v>d</v></p></s>
    </s>
  </s>
</pd>)";

class ListsWithExtras : public FakeChoiceLists {
public:
    std::string IniList(const std::string& name) override {
        if (name == "Extras") {
            std::string list;
            for (int i = 1; i <= 70; ++i) {
                // Gives c1||c2 and so on up to c70, six entries more than the 64 the test expects
                // to be kept.
                list += (i > 1 ? "||c" : "c") + std::to_string(i);
            }
            return list;
        }
        return FakeChoiceLists::IniList(name);
    }
    // The folder name is ignored. A test changes the result by setting layouts, which has to
    // happen before Small is constructed, because the definitions are loaded there.
    std::string FolderList(const std::string&) override { return layouts; }
    std::string layouts = "L1||L2";
};

// Holds a loaded set of documents together with the folder its pd.xml was written to. Construction
// does the whole setup, so a test can use docs at once.
struct Small {
    explicit Small(ListsWithExtras& lists, const std::string& text = SmallDefinitions) {
        WriteFile(temp.Path() / "pd.xml", text);
        docs.Properties_Load(temp.Path() / "pd.xml", lists);
        // The values skeleton is made from the definitions, so they have to be loaded first.
        docs.Values_Create();
    }
    ScratchFolder temp;
    CQVSiteDocuments docs;
};

} // namespace

TEST(PropertyDefinitions, ValuesSkeletonSkipsGroupPropertiesAndComments) {
    ListsWithExtras lists;
    Small small(lists);
    const XmlDoc& values = small.docs.Values();
    EXPECT_EQ(values.Select(XmlNode(), "//p[n='Stray']").size(), 0u);
    EXPECT_EQ(values.Select(XmlNode(), "//p[n='Note']").size(), 0u);
    EXPECT_EQ(values.Select(XmlNode(), "//p[n='Inner']").size(), 0u);
    // Main stands directly under the root here, so the Group level of the definitions is not
    // carried over. Sub keeps its place inside Flags and its default of 1.
    EXPECT_EQ(
        values.Select(XmlNode(), "/values/s[n='Main']/p[n='Flags']/p[n='Sub']/v[.='1']").size(),
        1u);
    EXPECT_EQ(values.Select(XmlNode(), "/values/s[n='Main']/s[n='Nested']/p[n='Deep']").size(), 1u);
    EXPECT_EQ(values.Select(XmlNode(), "//@*").size(), 0u) << "no attributes are copied";

    CQVProperty property(small.docs);
    // The skeleton has no entry for Note, so the value read here is the default from the
    // definitions. A section name without a property does not load.
    ASSERT_TRUE(property.LoadByName("Main.Note"));
    EXPECT_EQ(property.Value, "Read me");
    EXPECT_FALSE(property.LoadByName("Main"));
}

TEST(PropertyDefinitions, ChoiceSourcesAppendAndIniChoicesStopAt64) {
    ListsWithExtras lists;
    Small small(lists);
    CQVProperty property(small.docs);
    ASSERT_TRUE(property.LoadByName("Main.Layout"));
    // The list written in the file, A||B, comes first and the folder's L1||L2 is added after it.
    EXPECT_EQ(property.Extra, "A||B||L1||L2");
    // The ini list has 70 entries, but only the first-level checkboxes made from 64 of them may
    // appear under Extras.
    EXPECT_EQ(small.docs.Definitions().Select(XmlNode(), "//p[n='Extras']/p[@t='Checkbox']").size(),
              64u);

    ListsWithExtras noLayouts;
    noLayouts.layouts = "";
    Small unchanged(noLayouts);
    CQVProperty other(unchanged.docs);
    ASSERT_TRUE(other.LoadByName("Main.Layout"));
    // An empty folder list must not leave a trailing separator, which would add an empty choice.
    EXPECT_EQ(other.Extra, "A||B");
}

TEST(PropertyDefinitions, UnknownChoiceSourcesFail) {
    // The first case fails on the part before the colon. The others have a known protocol and fail
    // on the value after it, which the message repeats.
    const std::pair<const char*, const char*> cases[] = {
        {"web:Themes", "Unknown extra node src= protocol web"},
        {"folders:Menus", "Unknown extra node 'folders:' value Menus"},
        {"files:Scripts\\Other", "Unknown extra node 'files:' value Scripts\\Other"},
        {"ini:NoSuchList", "Unknown extra node 'ini:' value NoSuchList"},
    };
    for (const auto& [src, message] : cases) {
        ScratchFolder temp;
        WriteFile(temp.Path() / "pd.xml",
                  std::string("<pd><s><n>G</n><s><n>S</n><p t=\"Choice\"><n>P</n>"
                              "<x src=\"") +
                      src + "\"/></p></s></s></pd>");
        CQVSiteDocuments docs;
        FakeChoiceLists lists;
        try {
            docs.Properties_Load(temp.Path() / "pd.xml", lists);
            // Reached only when loading did not throw. Without it an accepted source would pass
            // unnoticed.
            ADD_FAILURE() << src;
        } catch (const QVError& e) {
            EXPECT_EQ(e.Description(), message);
            EXPECT_EQ(e.Source(), "Properties_LoadExtra");
        }
    }
}

TEST(PropertyDefinitions, EnabledFlagsAndSectionValues) {
    ListsWithExtras lists;
    Small small(lists);
    CQVProperty property(small.docs);
    // Only "0" disables for GetEnabled, only "1" (or none) enables for Load.
    EXPECT_TRUE(property.GetEnabled("Main.Odd"));
    ASSERT_TRUE(property.LoadByName("Main.Odd"));
    EXPECT_FALSE(property.Enabled());
    // A name that is not defined counts as enabled, and so does one without a dot.
    EXPECT_TRUE(property.GetEnabled("Nowhere.Nothing"));
    EXPECT_TRUE(property.GetEnabled("NoDot"));

    property.SetValue("Main.Title", "Stored");
    EXPECT_EQ(property.GetSectionValue("Main", "Title"), "Stored");
    // Nested sections are not top-level values; their default comes from the definitions
    // only when they are on the second level there, which "Nested" is not.
    EXPECT_EQ(property.GetSectionValue("Nested", "Deep"), "");
    // GetValue finds the same property by its full name and returns the default d, unlike the
    // section lookup above.
    EXPECT_EQ(property.GetValue("Nested.Deep"), "d");
}

TEST(PropertyDefinitions, DependenciesSettleInOnePassAndFollowDisabledParents) {
    ListsWithExtras lists;
    Small small(lists);
    CQVSections sections(small.docs);
    CQVProperty property(small.docs);

    sections.ApplyDependencies("Main");
    EXPECT_TRUE(property.GetEnabled("Main.Slave"));   // Master is 1
    EXPECT_TRUE(property.GetEnabled("Main.Chained")); // Slave is 0 (ne 1), Slave enabled

    property.SetValue("Main.Master", "0");
    // One call has to settle both links. Master is now 0, so Slave's test "eq 1" fails. Slave's
    // own value is still 0, so Chained's test "ne 1" holds and only Slave's disabled state can
    // disable it.
    sections.ApplyDependencies("Main");
    EXPECT_FALSE(property.GetEnabled("Main.Slave"));
    // The dependency of Chained holds, but the property it depends on is disabled.
    EXPECT_FALSE(property.GetEnabled("Main.Chained"));
}

TEST(PropertyDefinitions, SectionRecordsAddSaveAndDelete) {
    ListsWithExtras lists;
    Small small(lists);
    CQVSections sections(small.docs);
    CQVSection first = sections.AddSection("Main", "First", 0);
    // Main's first child in the file is its n element, so finding an s in front shows that
    // position 0 goes before even the name.
    EXPECT_EQ(XmlDoc::Name(XmlDoc::ChildNodes(XmlDoc::Parent(first.Node())).front()), "s");
    // A position beyond the number of children appends the section as the last child.
    CQVSection last = sections.AddSection("Main", "Last", 999);
    EXPECT_TRUE(XmlDoc::ChildNodes(XmlDoc::Parent(last.Node())).back() == last.Node());
    EXPECT_THROW(sections.AddSection("Missing", "X", -1), QVError);

    CQVSection record(small.docs);
    ASSERT_TRUE(record.Load("First"));
    record.SetName("Renamed"); // no section of that name: Save writes nowhere
    record.Save();
    EXPECT_TRUE(sections.SectionExists("First"));
    record.SetName("First");
    record.SetDisplayName("Shown");
    record.SetIsStyle(true);
    record.Save();
    CQVSection again(small.docs);
    ASSERT_TRUE(again.Load("First"));
    EXPECT_TRUE(again.IsStyle());
    // Align was not set in this test, yet the section reloaded as a style reports right.
    EXPECT_EQ(again.Align(), "right");

    sections.AddSection("", "First", -1); // a second section of the same name
    sections.DeleteSection("First");
    // DeleteSection removes one section per call, so the second First survives the first call and
    // needs another.
    EXPECT_TRUE(sections.SectionExists("First"));
    sections.DeleteSection("First");
    EXPECT_FALSE(sections.SectionExists("First"));

    RejectingTree tree;
    // Gives the definitions two sections called Main, the case the tree refuses.
    sections.AddSection("", "Main", -1);
    try {
        sections.FillTreeView(tree);
        ADD_FAILURE();
    } catch (const QVError& e) {
        // The tree's own text is kept and the section being added is appended to it, while the
        // source is replaced by the name of the filling routine.
        EXPECT_EQ(e.Description(), "Key is not unique in collection adding section Main");
        EXPECT_EQ(e.Source(), "AddSubSectionsToTreeView");
    }
}

TEST(PropertyDefinitions, StyleSheetWritesDefinitions) {
    ListsWithExtras lists;
    Small small(lists);
    CQVSections sections(small.docs);
    CQVSection style = sections.AddSection("Group", "System-system-egic", -1);
    CQVProperty writer(small.docs);
    // Set before the Add calls, so that the definitions they write are marked as belonging to a
    // style, as the read below confirms.
    writer.IsStyle = true;
    writer.AddNumber(style.Node(), "thumb-width", "100");
    writer.AddCombo(style.Node(), "align", "left", "left||right");
    writer.AddComment(style.Node(), "About", "Thumbnails");
    // A second object over the same documents finds the new definition without loading a file
    // again, and with the type, list and default it was written with.
    CQVProperty read(small.docs);
    ASSERT_TRUE(read.LoadByName("System-system-egic.align"));
    EXPECT_TRUE(read.IsStyle);
    EXPECT_EQ(read.PropertyType, "Combo");
    EXPECT_EQ(read.Extra, "left||right");
    EXPECT_EQ(read.Value, "left");
}
