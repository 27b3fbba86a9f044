/*
 * Checks the panel model that turns a section's property definitions and stored values into rows
 * with kinds, values, choices and enabled states. The fixture joins one document to one panel: a
 * test writes stored values through m_doc.Site and then asks for rows through Section, or runs
 * ShowSection, which hands the section to a callback between clearing and finishing.
 * ApplyDependencies works on the section shown last, and Enabled answers from its result. List
 * splitting and picture lookup are static and are tested without the fixture.
 */
#include "ui/model/CQVPropertyPanel.h"

#include "sitedef/XmlDoc.h"

#include "tests/ui_model/PanelDefinitions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The panel is built over m_doc.Site, so a value set in a test has to be stored before the rows
// that should show it are requested.
class PropertyPanelTest : public testing::Test {
protected:
    // The first callback supplies the site graphics and the second the style sheet's font
    // families, each as one text joined by double bars. They come back as the Image choices of
    // section Sheet and as the last two Font choices.
    PropertyPanelTest()
        : m_panel(m_doc.Site, {[] { return std::string("logo||banner"); },
                               [] { return std::string("Serif||Sans"); }}) {}

    // Indexes the rows by name, which gives up their order, and of two rows with one name the
    // later would win. For a missing section the expectation fails and the map is empty, so the
    // optional is not dereferenced and a later at() throws instead.
    std::map<std::string, PropertyRow> Rows(const std::string& section) {
        std::map<std::string, PropertyRow> rows;
        std::optional<PanelSection> shown = m_panel.Section(section);
        EXPECT_TRUE(shown);
        if (shown)
            for (const PropertyRow& row : shown->Rows)
                rows[row.Name] = row;
        return rows;
    }
    // Both callbacks are empty because callers need only the state the panel keeps after a build,
    // which ApplyDependencies and Enabled then use.
    void Show(const std::string& name) {
        m_panel.ShowSection(
            name, [] {}, [](const PanelSection&) {});
    }
    void AddWebFont(const std::string& title, const std::string& alt, bool enabled, int variants) {
        XmlNode fonts = m_doc.Docs.FindValueNode("Web Fonts.Fonts");
        // A fatal assertion needs a void function. It leaves only this helper, so the calling test
        // would run on without the font.
        ASSERT_TRUE(fonts);
        XmlNode item = XmlDoc::AppendElement(fonts, "item");
        XmlDoc::AppendElement(item, "title", title);
        XmlDoc::AppendElement(item, "alt", alt);
        XmlDoc::AppendElement(item, "enabled", enabled ? "1" : "0");
        // The number of variants must not change the number of choices: Roboto is added with two
        // and still appears once.
        for (int variant = 0; variant < variants; ++variant)
            XmlDoc::AppendElement(item, "variant", "400");
    }

    // Members are constructed in the order they are declared, and the panel's constructor takes
    // m_doc.Site, so the document has to stay above the panel.
    PanelDocument m_doc;
    CQVPropertyPanel m_panel;
};

} // namespace

TEST_F(PropertyPanelTest, EveryDefinitionTypeGetsItsRowKindAndValue) {
    // Set before the rows are built, because the Database row shows this name as its second line.
    m_panel.DataSetName = "Main set";
    m_doc.Site.SetValue("Rows.Help", "stored comment text");
    const auto rows = Rows("Rows");
    // The key names the property a row edits, while the full name always has the row's own
    // section. They differ only for Alias, with key Other.Target and full name Rows.Alias.
    struct Case {
        const char* name;
        RowKind kind;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Title", RowKind::Text, "Rows.Title", "My Site"},
        {"Password", RowKind::Password, "Rows.Password", ""},
        // A synonym edits another section's property and shows its value.
        {"Alias", RowKind::Text, "Other.Target", "aim"},
        {"Subject", RowKind::Text, "Rows.Subject", "12"},
        // Line breaks as CR LF, as the text boxes hold them.
        {"Note", RowKind::Text, "Rows.Note", "line one\r\nline two"},
        {"Count", RowKind::Number, "Rows.Count", "10"},
        {"Limit", RowKind::Number, "Rows.Limit", "1000000"},
        {"Enabled", RowKind::Checkbox, "Rows.Enabled", "1"},
        {"Mode", RowKind::Choice, "Rows.Mode", "full"},
        {"Date Format", RowKind::Combo, "Rows.Date Format", "d mmm yyyy"},
        {"Output Folder", RowKind::FolderSelect, "Rows.Output Folder", "/tmp/out"},
        // The Database button's box shows the project, in this system's form whatever the
        // file stores, and below it the data set.
        {"Database", RowKind::Button, "Rows.Database", "tmg/family.pjc\r\nMain set"},
        {"Dataset", RowKind::ReadOnly, "Rows.Dataset", "Main"},
        // A comment always shows its definition's text.
        {"Help", RowKind::ReadOnly, "Rows.Help", "Fixed text"},
        {"Tags", RowKind::TagList, "Rows.Tags", ""},
        {"Items", RowKind::ItemList, "Rows.Items", ""},
        {"Exclude Living", RowKind::People, "Rows.Exclude Living", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = rows.find(c.name);
        // Ends the test when a row is missing, since the lines below dereference the iterator.
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(row->second.Kind, c.kind);
        EXPECT_EQ(row->second.Key, c.key);
        EXPECT_EQ(row->second.FullName, std::string("Rows.") + c.name);
        EXPECT_EQ(row->second.Value, c.value);
    }
    // Hidden and style-rule definitions get no row.
    EXPECT_EQ(rows.count("Secret"), 0U);
    EXPECT_EQ(rows.count("Rule"), 0U);

    // The length limit belongs to each number row. Limit holds 1000000, whose seven digits just
    // fit its limit of 7.
    EXPECT_EQ(rows.at("Count").MaxLength, 5);
    EXPECT_EQ(rows.at("Limit").MaxLength, 7);
    EXPECT_TRUE(rows.at("Subject").IdNumber);
    EXPECT_FALSE(rows.at("Title").IdNumber);
    // The subtype counts in any case.
    const auto subjects = Rows("Subjects");
    EXPECT_TRUE(subjects.at("Principal").IdNumber);
    EXPECT_TRUE(subjects.at("Witnesses").IdNumber);
    // An ID number field is still a plain text row; the flag is separate from the kind.
    EXPECT_EQ(subjects.at("Witnesses").Kind, RowKind::Text);
    EXPECT_FALSE(subjects.at("Caption").IdNumber);
    EXPECT_TRUE(rows.at("Enabled").Checked);
    EXPECT_FALSE(rows.at("Odd Box").Checked);
    // Only the exact ending "color" makes a colour swatch.
    EXPECT_TRUE(rows.at("Link color").ColorSwatch);
    EXPECT_FALSE(rows.at("Link Color").ColorSwatch);
    EXPECT_TRUE(rows.at("Date Format").DateFormat);
}

TEST_F(PropertyPanelTest, ChoiceListsAndTheirSelection) {
    // Title and alternative are joined by a comma only when there is an alternative, so this font
    // reads "Roboto,sans-serif" and the last one just "Lora". The disabled one must not appear at
    // all.
    AddWebFont("Roboto", "sans-serif", true, 2);
    AddWebFont("Unused", "", false, 1);
    AddWebFont("Lora", "", true, 1);
    const auto rows = Rows("Rows");
    // The entry equal to the value, ignoring case.
    EXPECT_EQ(rows.at("Mode").Choices, (std::vector<std::string>{"None", "Full", "Short"}));
    // Indexes count from zero: the stored "full" matches "Full", the second of the three entries.
    EXPECT_EQ(rows.at("Mode").Selected, 1);
    // A value outside the list selects nothing and stays as it was.
    EXPECT_EQ(rows.at("Lost").Choices, (std::vector<std::string>{"A", "", "B"}));
    // The list has an empty entry at index 1, so a value that is not found needs -1 to stay
    // distinct from a chosen blank.
    EXPECT_EQ(rows.at("Lost").Selected, -1);
    EXPECT_EQ(rows.at("Lost").Value, "Gone");
    EXPECT_EQ(m_doc.Site.GetValue("Rows.Lost"), "Gone");
    EXPECT_EQ(rows.at("Date Format").Choices, (std::vector<std::string>{"yyyy", "Aaaa yyyy"}));
    // The enabled web fonts, then the style sheet's families.
    EXPECT_EQ(rows.at("Font").Choices,
              (std::vector<std::string>{"Inherit", "Roboto,sans-serif", "Lora", "Serif", "Sans"}));
    // Site graphics only in a style section.
    EXPECT_TRUE(rows.at("Image").Choices.empty());
    EXPECT_EQ(Rows("Sheet").at("Image").Choices, (std::vector<std::string>{"logo", "banner"}));
}

// Builds "c0||c1||" and so on up to c299, with the bars before every entry but the first so that
// no empty entry slips in.
TEST(PropertyPanelLists, SplitAtDoubleBarsKeepingAtMost256Entries) {
    std::string long300;
    for (int index = 0; index < 300; ++index)
        long300 += (index ? "||c" : "c") + std::to_string(index);
    const std::vector<std::string> split = CQVPropertyPanel::SplitChoices(long300);
    // The first 256 entries are kept and the rest dropped, so the last one is c255 and not c299.
    ASSERT_EQ(split.size(), 256U);
    EXPECT_EQ(split.back(), "c255");
    // An empty text gives no entries, not a single empty one. Otherwise every separator counts:
    // four bars in a row enclose one empty entry, and bars at the end add another.
    EXPECT_TRUE(CQVPropertyPanel::SplitChoices("").empty());
    EXPECT_EQ(CQVPropertyPanel::SplitChoices("a||||b||"),
              (std::vector<std::string>{"a", "", "b", ""}));
}

TEST_F(PropertyPanelTest, ShowingGuardsAgainstNestedBuildsAndAlwaysEnds) {
    int cleared = 0;
    const auto clear = [&cleared] { ++cleared; };
    // A build started while one runs does nothing, not even clearing.
    CQVPropertyPanel::ShowResult nested{};
    // The inner call comes from the fill callback, while the outer build is still running. Its own
    // fill callback is left empty because Busy is returned before anything could be filled.
    EXPECT_EQ(m_panel.ShowSection("Rows", clear,
                                  [&](const PanelSection& section) {
                                      EXPECT_TRUE(m_panel.ShowingSection());
                                      // Dependencies are refused during a build, when the
                                      // section's rows are not all in place.
                                      EXPECT_FALSE(m_panel.ApplyDependencies());
                                      EXPECT_EQ(section.Rows.size(), 28U);
                                      nested = m_panel.ShowSection("Other", clear, {});
                                  }),
              CQVPropertyPanel::ShowResult::Shown);
    EXPECT_EQ(nested, CQVPropertyPanel::ShowResult::Busy);
    // Both calls share this counter, so 1 means that only the outer call cleared.
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(m_panel.ShowingSection());

    // A failing build still ends the showing state: later sections and edits work.
    EXPECT_THROW(m_panel.ShowSection("Rows", clear,
                                     [](const PanelSection&) { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_FALSE(m_panel.ShowingSection());
    // This call returns false during a build, so true here proves that the exception did not leave
    // the guard set.
    EXPECT_TRUE(m_panel.ApplyDependencies());
    EXPECT_EQ(m_panel.ShowSection("Other", clear, [](const PanelSection&) {}),
              CQVPropertyPanel::ShowResult::Shown);

    // "" and unknown names empty the panel and build nothing.
    for (const char* name : {"", "No Such Section"}) {
        // Starts again as false for each name, so that a fill for the first could not hide behind
        // the second.
        bool filled = false;
        EXPECT_EQ(
            m_panel.ShowSection(name, clear, [&filled](const PanelSection&) { filled = true; }),
            CQVPropertyPanel::ShowResult::Cleared);
        EXPECT_FALSE(filled);
        EXPECT_FALSE(m_panel.ShowingSection());
    }
    // A section without definitions is still shown.
    bool emptyShown = false;
    // Being empty differs from being unknown: the fill callback does run, with no rows. The flag
    // starts as false, so it proves both the call and the empty list.
    m_panel.ShowSection("Empty", clear, [&emptyShown](const PanelSection& section) {
        emptyShown = section.Rows.empty();
    });
    EXPECT_TRUE(emptyShown);
}

TEST_F(PropertyPanelTest, DependenciesFollowTheControllersValueAndEnabledState) {
    struct Case {
        const char* useGroups;
        const char* groupSize;
        bool sizeEnabled;
        bool titleEnabled;
    };
    // Size needs Use Groups = "1" (eq); Title needs Size other than "0" (ne) and Size enabled.
    const Case cases[] = {
        {"1", "100", true, true},
        {"1", "0", true, false},
        {"0", "100", false, false},
        {" 1", "100", false, false}, // compared exactly
    };
    // The states form a chain. With "0" and "100" the size is disabled because Use Groups is not
    // "1", and the title follows it although "100" does differ from "0".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.useGroups) + "/" + c.groupSize);
        // Each case keeps one order: store both values, build the section, apply the dependencies,
        // then ask for the states.
        m_doc.Site.SetValue("Rows.Use Groups", c.useGroups);
        m_doc.Site.SetValue("Rows.Group Size", c.groupSize);
        Show("Rows");
        EXPECT_TRUE(m_panel.ApplyDependencies());
        EXPECT_EQ(m_panel.Enabled("Rows.Group Size"), c.sizeEnabled);
        EXPECT_EQ(m_panel.Enabled("Rows.Group Title"), c.titleEnabled);
        EXPECT_TRUE(m_panel.Enabled("Rows.Use Groups"));
    }
    // A controller no definition names disables its dependent; unknown keys stay enabled.
    EXPECT_FALSE(m_panel.Enabled("Rows.Orphan"));
    // Enabled is the default answer, so a key the panel does not know is not an error.
    EXPECT_TRUE(m_panel.Enabled("No.Such"));
    EXPECT_TRUE(m_panel.Enabled(""));
}

TEST_F(PropertyPanelTest, SectionDescriptionsForTheTree) {
    EXPECT_EQ(m_panel.SectionDescription("Other"), "Where things go");
    // A section without a description gives the same nullopt as a name that is not found, so the
    // result cannot tell the two apart.
    EXPECT_EQ(m_panel.SectionDescription("Rows"), std::nullopt);
    // A name with an apostrophe never finds its description.
    EXPECT_EQ(m_panel.SectionDescription("It's"), std::nullopt);
    EXPECT_EQ(m_panel.SectionDescription("Nowhere"), std::nullopt);
}

TEST_F(PropertyPanelTest, LeftAlignedAndStyleSections) {
    // The optional is dereferenced without a check, so Other, Rows and Sheet must stay among the
    // test definitions.
    EXPECT_TRUE(m_panel.Section("Other")->LeftAligned);
    EXPECT_FALSE(m_panel.Section("Rows")->LeftAligned);
    EXPECT_TRUE(m_panel.Section("Sheet")->IsStyle);
    EXPECT_FALSE(m_panel.Section("Rows")->IsStyle);
}

// The lookups take their folders as arguments, so the test can build small galleries of its own in
// a scratch folder.
TEST(PropertyPanelPreviews, GalleryPicturesAreFoundByTheirPlainNames) {
    ScratchFolder scratch;
    const fs::path program = scratch.Path() / "program";
    const fs::path user = scratch.Path() / "user";
    // A file stream does not create folders, so the parents are made first. The temporary stream
    // closes at the end of its statement, and the file is complete when the lookup runs.
    const auto touch = [](const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "picture";
    };
    touch(program / "Help" / "ThemeGallery" / "SimpleBlue.gif");
    touch(program / "Help" / "ThemeGallery" / "SimpleBlue.jpg");
    touch(program / "Help" / "ThemeGallery" / "OldPaper.gif");
    // The same file name lies in both galleries, so the check below has to compare the whole path.
    // The user's gallery sits directly in the user folder, the program's below Help.
    touch(user / "ThemeGallery" / "OldPaper.gif");
    touch(program / "Help" / "layouts" / "LeftMenu.gif");

    // Blanks and apostrophes are left out; a ".jpg" wins over a ".gif".
    EXPECT_EQ(CQVPropertyPanel::Preview_ThemeFile("Simple Blue", program, user).filename(),
              "SimpleBlue.jpg");
    // The user's gallery wins over the program's.
    EXPECT_EQ(CQVPropertyPanel::Preview_ThemeFile("Old 'Paper", program, user),
              user / "ThemeGallery" / "OldPaper.gif");
    EXPECT_TRUE(CQVPropertyPanel::Preview_ThemeFile("Missing", program, user).empty());

    EXPECT_EQ(CQVPropertyPanel::Preview_LayoutFile("Left Menu", "", program).filename(),
              "LeftMenu.gif");
    // With "inherit" as the layout, the second argument names the layout whose picture is used.
    EXPECT_EQ(CQVPropertyPanel::Preview_LayoutFile("inherit", "Left Menu", program).filename(),
              "LeftMenu.gif");
    // No picture and no "na.gif": nothing to show.
    EXPECT_TRUE(CQVPropertyPanel::Preview_LayoutFile("Standard", "", program).empty());
    // Created only now, because the check above needs a folder without the stand-by picture. The
    // same lookup then returns it.
    touch(program / "Help" / "layouts" / "na.gif");
    EXPECT_EQ(CQVPropertyPanel::Preview_LayoutFile("Standard", "", program).filename(), "na.gif");
}
