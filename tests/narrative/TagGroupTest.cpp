/*
 * Checks how the settings of a tag-group item become panel attributes, cell templates and styles,
 * which of a person's tags a group then selects, and what a block panel writes for them. The
 * settings tests load one group from an XML fragment and read the results straight back, with no
 * database. The selection tests open the fixture family, list a person's tags and compare the
 * record numbers chosen, first for single groups and then for a set of groups that influence one
 * another through marks left on the shared tags. A group's events are positions in that tag list,
 * so the list has to be filled before a selection and left in place while the result is read. The
 * block panel tests make their tags by hand and compare the text produced between BeginPanel and
 * EndPanel.
 */
#include "foundation/CStringBuilder.h"
#include "foundation/XML_Utilities.h"
#include "narrative/CQVTagGroup.h"
#include "narrative/CQVTagGroups.h"
#include "tests/support/TestText.h"
#include "tests/tmg/TestProject.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTagTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

// One call of the Report callback, kept so that a test can check the level as well as the wording.
struct Reported {
    int32_t Level;
    std::string Text;
};

// The settings of one tag-group item, parsed into a document the group can keep pointing at.
class Item {
public:
    // The id is used twice, as the item's id and inside its title, so with the default the
    // attributes show gid ui5 and the reports speak of "Group ui5". The children are pasted in as
    // they are and must be well-formed XML, with ampersands already escaped.
    explicit Item(const std::string& children, const std::string& id = "ui5")
        : m_doc(XML_Utilities::XML_LoadString(
              "<values><s><n>Person Entry</n><p><n>Sections</n><item t=\"Tag Group\" id=\"" + id +
              "\"><title>Group " + id + "</title><enabled>1</enabled>" + children +
              "</item></p></s></values>")) {}
    XmlNode Node() const { return m_doc.Root().SelectSingleNode("//item"); }

private:
    XmlDocument m_doc;
};

// The sentence formatter as the block panels see it: the template, the year of the tag's date
// and the citation and exhibit flags, so each call is recognisable in the output.
class FakeFormatter : public ITagSentenceFormatter {
public:
    std::string FormatSentence(CTMGTag& tag, bool, bool, bool, int32_t citations,
                               int32_t exhibits) override {
        // A template "[P] moved" on a tag of 1872 with citations but no exhibits gives "[P]
        // moved@1872+c" after a space and a non-breaking space. That leading white space is there
        // on purpose: the block panel tests use it to see what the remove-white-space setting
        // strips.
        return " &nbsp;" + tag.Sentence + "@" + std::to_string(CTMGDate::GetYear(tag.TagDate)) +
               (citations ? "+c" : "") + (exhibits ? "+x" : "");
    }
};

// Loads one group and keeps what it refers to alive beside it. The group is declared last, so it
// is destroyed before the item, the formatter and the report list. The Report callback captures
// this, so the object has to stay where it was built; a copied or moved one could leave the
// callback writing to the old address.
struct LoadedGroup {
    explicit LoadedGroup(const std::string& children, int16_t outputFormat = 0,
                         const CTMGTagTypes* types = nullptr)
        : item(children) {
        TagGroupContext context;
        context.TagTypes = types;
        context.Formatter = &formatter;
        context.Report = [this](int32_t level, const std::string& text) {
            reports.push_back({level, text});
        };
        // The site's values go in before Load, so that a group without a place format or style of
        // its own, or with a format that cannot be found, ends up with 2 and true.
        group.SetSitePlaceFormat(2);
        group.SetSitePlaceStyle(true);
        group.Load(item.Node(), nullptr, outputFormat, context);
    }
    Item item;
    FakeFormatter formatter;
    std::vector<Reported> reports;
    CQVTagGroup group;
};

// Builds a date in the stored form that the tag and person fields hold. With month and day left at
// 0 it carries a year only, which is enough for GetYear: Date(1905) is written as 1905 by the fake
// formatter.
std::string Date(int year, int month = 0, int day = 0) {
    return CTMGDate::TMGValuePartial("3", year, month, day, 0, 0, 0, 0, 0);
}

} // namespace

// ---- settings ---------------------------------------------------------------------------------

TEST(TagGroupSettings, AnEmptyItemIsABodyGroupOverEverything) {
    // The wrapper supplies just an id, a title and the enabled flag, so the values checked here
    // are defaults, apart from place format 2 and the place style, which LoadedGroup set as the
    // site's. Loading without these settings must not produce a report; only a setting that is
    // present and bad does.
    LoadedGroup loaded("");
    const CQVTagGroup& g = loaded.group;
    EXPECT_EQ(g.TagGroupType(), CQVTagGroup::Body);
    EXPECT_EQ(g.PanelAttributes(), "t=\"body\" gid=\"ui5\" align=\"inline\"");
    EXPECT_EQ(g.Style(), "");
    EXPECT_EQ(g.GetStyles(), "");
    EXPECT_TRUE(g.Enabled());
    EXPECT_FALSE(g.NewParagraph());
    EXPECT_EQ(g.PlaceFormat(), 2);
    EXPECT_TRUE(g.UsePlaceStyle());
    EXPECT_EQ(g.Columns(), 0);
    EXPECT_TRUE(loaded.reports.empty());
}

// Type names and choices match in any case, as "list panel" and "Both" show, and come out in lower
// case. A width of 200 appears twice, in the style and as an attribute of its own, while a height
// of 40 appears in the style only. Quotes in a class name are escaped because the text goes inside
// an attribute. A No Output group has an empty type but still gets the default clear, unlike a
// Body group, which has no style at all.
TEST(TagGroupSettings, PanelsAttributesAndStyles) {
    struct Case {
        std::string children;
        std::string attributes;
        std::string style;
    };
    const Case cases[] = {
        {"<group-type>Narrative Panel</group-type><width>200</width><clear>Both</clear>",
         "t=\"narrative\" gid=\"ui5\" align=\"inline\" style=\"width:200px;clear:both;\" "
         "width=\"200px\"",
         "width:200px;clear:both;"},
        {"<group-type>list panel</group-type><alignment>Right</alignment><height>40</height>"
         "<class>side \"notes\"</class><content1>Date</content1>",
         "t=\"list\" gid=\"ui5\" align=\"right\" style=\"height:40px;clear:none;\" "
         "class=\"side &quot;notes&quot;\"",
         "height:40px;clear:none;"},
        {"<group-type>No Output</group-type>",
         "t=\"\" gid=\"ui5\" align=\"inline\" "
         "style=\"clear:none;\"",
         "clear:none;"},
    };
    for (const Case& c : cases) {
        LoadedGroup loaded(c.children);
        EXPECT_EQ(loaded.group.PanelAttributes(), c.attributes) << c.children;
        EXPECT_EQ(loaded.group.Style(), c.style) << c.children;
        EXPECT_TRUE(loaded.reports.empty()) << c.children;
    }
}

// A column whose content is None disappears together with its heading and class, and the later
// columns move up. Three contents are given here, so Columns is 2 and index 1 means content3. The
// two class names also show both forms of cell class: "Table Panel Cell" gives tpdc tpdc1 and
// "Grid Column 2" gives g2.
TEST(TagGroupSettings, TableColumnsHeadingsAndRows) {
    const std::string table = "<group-type>Table Panel</group-type>"
                              "<content1>Tag Label</content1><class1>Table Panel Cell</class1>"
                              "<heading1>What</heading1>"
                              "<content2>None</content2><class2>Grid Column 2</class2>"
                              "<heading2>Skipped</heading2>"
                              "<content3>Date, Place and Memo</content3>"
                              "<class3>Grid Column 2</class3><heading3>When</heading3>";
    LoadedGroup html(table);
    const CQVTagGroup& g = html.group;
    EXPECT_EQ(g.Columns(), 2);
    EXPECT_NE(g.PanelAttributes().find(" cols=\"2\""), std::string::npos);
    EXPECT_EQ(g.ListTemplate(),
              "<thead><tr><th class=\"tphc\">What</th><th class=\"tphc\">When</th></tr></thead>");
    EXPECT_EQ(g.Headings(), (std::vector<std::string>{"What", "When"}));
    // The second argument is the tag's own sentence, which matters only to contents that ask for
    // it. These two columns name fields, so "ignored" must not come through.
    EXPECT_EQ(g.CellText(0, "ignored"), "[+]<[:QV-CS:][QV-TAGLABEL]><[M0]>[:NP:]");
    EXPECT_EQ(g.CellText(1, "ignored"),
              "[+]<[:QV-CS:][D]><[:QV-CS:][QV-L]><[:QV-CS:][M]><[M0]>[:NP:]");
    EXPECT_EQ(g.WrapCell(0, "Birth"), "<td class=\"tpdc tpdc1\">Birth</td>");
    EXPECT_EQ(g.WrapCell(1, "1850"), "<td class=\"g2\">1850</td>");
    EXPECT_EQ(g.WrapRow("<td>a</td>"), "<tr><td>a</td></tr>");

    // Output format 1 writes plain text. The heading row and the cell markup go away, the cells
    // after the first are preceded by "; ", and a row is returned as it was passed in.
    LoadedGroup text(table, 1);
    EXPECT_EQ(text.group.ListTemplate(), "");
    EXPECT_TRUE(text.group.Headings().empty());
    EXPECT_EQ(text.group.WrapCell(0, "Birth") + text.group.WrapCell(1, "1850"), "Birth; 1850");
    EXPECT_EQ(text.group.WrapRow("Birth; 1850"), "Birth; 1850");
}

// A cell's template comes from one of three places. "Use sentence" returns the sentence passed in,
// a named choice returns a fixed template, and a block panel's content is itself the template.
// Block content is normally wrapped in a prefix and a memo suffix, but a sentence variable in it
// turns the wrapping off. That test ignores case, whereas the replacement by the sentence does
// not: [QV-SENTENCE] becomes the sentence, while [qv-sentence] stays as written and still prevents
// the wrapping.
TEST(TagGroupSettings, CellTemplates) {
    struct Case {
        std::string children;
        std::string cell; // CellText(0, "<S>")
        std::string wrapped;
    };
    const Case cases[] = {
        {"<group-type>List Panel</group-type><content1>Use sentence</content1>", "<S>",
         "<li>x</li>"},
        {"<group-type>List Panel</group-type><content1>Label and Witness Role</content1>",
         "[+]<[:QV-CS:][QV-TAGLABEL]><[:QV-CS:][QV-WITNESSROLE]><[M0]>[:NP:]", "<li>x</li>"},
        {"<group-type>List Panel</group-type><content1>Memo or Witness Memo</content1>",
         "[+]<[:QV-CS:][MORWM]><[M0]>[:NP:]", "<li>x</li>"},
        {"<group-type>Table Panel</group-type><content1>Use sentence</content1>", "<S>",
         "<td>x</td>"},
        // Block panels: the content is the template; [L] becomes the place handler's variable.
        {"<group-type>Block Panel</group-type><content1>[L] [D]</content1>",
         "[+][QV-L] [D]<[M0]>[:QV-NP:]", "x"},
        {"<group-type>Block Panel</group-type><content1>[qv-sentence] in [L]</content1>",
         "[qv-sentence] in [QV-L]", "x"},
        {"<group-type>Block Panel</group-type><content1>[QV-SENTENCE] ([L])</content1>",
         "<S> ([QV-L])", "x"},
    };
    for (const Case& c : cases) {
        LoadedGroup loaded(c.children);
        EXPECT_EQ(loaded.group.Columns(), 1) << c.children;
        EXPECT_EQ(loaded.group.CellText(0, "<S>"), c.cell) << c.children;
        EXPECT_EQ(loaded.group.WrapCell(0, "x"), c.wrapped) << c.children;
    }
}

// A bare number is taken as pixels, so 5 becomes 5px and 20.5 becomes 20.5px, while em and percent
// are kept as written. The selector carries the group's id, which keeps the limits of one panel
// from applying to another on the same page. The limits belong to block panels; a table panel with
// the same setting yields no rule.
TEST(TagGroupSettings, BlockPanelStyles) {
    LoadedGroup small("<group-type>Block Panel</group-type><content1>[D]</content1>"
                      "<min-cell-width>5</min-cell-width>");
    EXPECT_EQ(small.group.GetStyles(), ".panel-ui5 .bpdc {min-width:5px;}");
    LoadedGroup all("<group-type>Block Panel</group-type><content1>[D]</content1>"
                    "<min-cell-width>5em</min-cell-width><max-cell-width>20.5</max-cell-width>"
                    "<min-cell-height>8em</min-cell-height><max-cell-height>50%</max-cell-height>");
    EXPECT_EQ(all.group.GetStyles(),
              ".panel-ui5 .bpdc {min-width:5em;max-width:20.5px;min-height:8em;max-height:50%;}");
    LoadedGroup table("<group-type>Table Panel</group-type><content1>Date</content1>"
                      "<min-cell-width>5</min-cell-width>");
    EXPECT_EQ(table.group.GetStyles(), "");
}

// A setting that is empty, not a number or not one of its choices is reported and replaced,
// and the group stays usable.
TEST(TagGroupSettings, BadSettingsAreReportedAndReplaced) {
    struct Case {
        std::string children;
        std::string named; // the report names this setting
        // Level 2 is used for a value that is empty or cannot be read as a number, including one
        // too large such as 99999999999, and for a flag label that cannot be tested. Level 1 is
        // used for a value that was read but is out of range or not among the choices, and for a
        // block panel without content.
        int32_t level;
    };
    // Each entry must cause exactly one report, so a replacement must not set off a second
    // complaint. With min-tags 3 and max-tags 2 it is the maximum that gives way and becomes 3. A
    // choice or length that runs on with further CSS is refused whole and is not cut at the
    // semicolon.
    const Case cases[] = {
        {"<min-tags></min-tags>", "min-tags of Sections entry Group ui5 is empty; 1 is used", 2},
        {"<min-tags>two</min-tags>", "min-tags of Sections entry Group ui5 is 'two'", 2},
        {"<min-tags>0</min-tags>", "min-tags of Sections entry Group ui5 is 0, below 1", 1},
        {"<max-tags/>", "max-tags of Sections entry Group ui5 is empty; 99999 is used", 2},
        {"<max-tags>99999999999</max-tags>", "max-tags", 2},
        {"<min-tags>3</min-tags><max-tags>2</max-tags>",
         "max-tags of Sections entry Group ui5 "
         "is 2, below min-tags; 3 is used",
         1},
        {"<group-type>Narrative Panel</group-type><width></width>", "width", 2},
        {"<group-type>Narrative Panel</group-type><height>-4</height>", "height", 1},
        {"<group-type>Sidebar</group-type>",
         "group-type of Sections entry Group ui5 is "
         "'Sidebar', not one of Body, Narrative Panel",
         1},
        {"<group-type>Narrative Panel</group-type><clear>left;color:red</clear>", "clear", 1},
        {"<group-type>Narrative Panel</group-type><alignment>middle</alignment>", "alignment", 1},
        {"<spread-by>Month</spread-by>", "spread-by", 1},
        {"<event-filter>Some</event-filter>", "event-filter", 1},
        {"<primary>Yes</primary>", "primary", 1},
        {"<place-format>Longest</place-format>", "place-format", 1},
        {"<group-type>Block Panel</group-type><content1>[D]</content1>"
         "<min-cell-width>5px}body{color:red</min-cell-width>",
         "min-cell-width", 1},
        {"<group-type>Block Panel</group-type>", "has no cell content", 1},
        {"<flag-label>Emigrant</flag-label>", "The flag 'Emigrant' of Sections entry Group ui5", 2},
    };
    for (const Case& c : cases) {
        LoadedGroup loaded(c.children);
        // Asserted and not merely expected, because the lines below read reports[0].
        ASSERT_EQ(loaded.reports.size(), 1u) << c.children;
        EXPECT_EQ(loaded.reports[0].Level, c.level) << c.children;
        EXPECT_NE(loaded.reports[0].Text.find(c.named), std::string::npos)
            << loaded.reports[0].Text;
    }

    // The replacements in force.
    LoadedGroup panel("<group-type>Sidebar</group-type><width>x</width><clear>left;x</clear>"
                      "<alignment>middle</alignment><place-format>Longest</place-format>");
    // The unknown type falls back to Body, and a Body group prints no style. The bad width, clear
    // and alignment therefore leave no trace here, and the narrative panel below is needed to see
    // their replacements.
    EXPECT_EQ(panel.group.TagGroupType(), CQVTagGroup::Body);
    EXPECT_EQ(panel.group.PanelAttributes(), "t=\"body\" gid=\"ui5\" align=\"inline\"");
    EXPECT_EQ(panel.group.PlaceFormat(), 2);
    // A narrative panel does print its style, so this shows what is left: the empty width and the
    // negative height are dropped, and "left;x" becomes none, not left.
    LoadedGroup narrative("<group-type>Narrative Panel</group-type><width></width>"
                          "<clear>left;x</clear><height>-3</height>");
    EXPECT_EQ(narrative.group.Style(), "clear:none;");
    LoadedGroup block("<group-type>Block Panel</group-type>");
    EXPECT_EQ(block.group.Columns(), 1);
    // A block panel without content acts as one column that holds the tag's sentence, so the
    // sentence comes back unchanged.
    EXPECT_EQ(block.group.CellText(0, "[P] was born"), "[P] was born");
}

// LoadedGroup gives the site values 2 and true, so a result of false can only come from the
// group's own setting. An unknown place style counts as false and does not inherit the site's
// true, which differs from an unknown place format, where the site's value is used.
TEST(TagGroupSettings, PlaceFormatAndStyle) {
    struct Case {
        std::string children;
        int16_t format;
        bool style;
    };
    // Without a site document there are no choices: any named format falls back to the
    // site's (2), with a report.
    const Case cases[] = {
        {"", 2, true},
        {"<place-format>INHERIT</place-format><place-style>inherit</place-style>", 2, true},
        {"<place-style>Use Place Style</place-style>", 2, true},
        {"<place-style>Do Not Use Place Style</place-style>", 2, false},
        {"<place-style>whatever</place-style>", 2, false},
    };
    for (const Case& c : cases) {
        LoadedGroup loaded(c.children);
        EXPECT_EQ(loaded.group.PlaceFormat(), c.format) << c.children;
        EXPECT_EQ(loaded.group.UsePlaceStyle(), c.style) << c.children;
    }
}

// ---- selection on the fixture family ------------------------------------------------------

class TagGroupSelection : public testing::Test {
protected:
    // The project is attached before the dataset is opened, and the tag types are loaded before a
    // test reads events, since FieldsFromEventXML takes them as an argument. A failed assertion in
    // SetUp keeps the test body from running on a database that is not open.
    void SetUp() override {
        project.Attach(db);
        ASSERT_TRUE(db.OpenDataset());
        db.DSID = 1;
        types.LoadTags(db, nullptr, "ENGLISH");
        events.OpenTable(db);
        people.OpenTable(db);
    }

    // The person's tags in record-number order, as the person-page writer would list them.
    void LoadPerson(int32_t person) {
        // Besides allowing the tags to be read, this leaves the loader standing on the person.
        // FindDecadeRange and the flag filter read that loader later, so it must not be moved to
        // someone else between LoadPerson and the selection. A failed assertion leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(people.LoadPerson(person));
        tags.clear();
        // The search also finds events in which the person is just a witness, which is how
        // marriage 45 gets into Karl's list.
        events.SeekWitnesses("EvByPer", person);
        while (events.NextWitness()) {
            CTMGTag tag;
            tag.FieldsFromEventXML(events, types, "Principal", "Witness");
            tags.push_back(tag);
        }
        // Sorting gives the expected lists a fixed starting order, whatever order the witness
        // entries are read in.
        std::sort(tags.begin(), tags.end(),
                  [](const CTMGTag& a, const CTMGTag& b) { return a.RecNo < b.RecNo; });
        // Starts as 0, 1, 2 and so on, so that the groups are offered the tags in record-number
        // order.
        order.resize(tags.size());
        std::iota(order.begin(), order.end(), 0);
    }

    // Turns the group's events from positions in tags into record numbers. For Johan the tags are
    // 1, 2, 45, 55 and 56, so an event item of 3 is reported as 55. Calling LoadPerson between the
    // selection and this call would make the positions point at other tags.
    std::vector<int32_t> Chosen(const CQVTagGroup& group) const {
        std::vector<int32_t> recNos;
        for (int32_t i = 0; i < group.Events().Count(); ++i)
            recNos.push_back(tags[static_cast<std::size_t>(group.Events().Item(i))].RecNo);
        return recNos;
    }

    // Passes the fixture's tag types, so that event filters can be tested against real types. The
    // group is held by pointer because LoadedGroup's callback refers to the object's address.
    std::unique_ptr<LoadedGroup> Group(const std::string& children) {
        return std::make_unique<LoadedGroup>(children, 0, &types);
    }

    // Takes one group through selection, sorting and decade range, in that order. The last two
    // steps are skipped for an empty selection, and the count returned is the one SelectEvents
    // gave, including any birth and death that were added.
    int32_t Select(CQVTagGroup& group) {
        int32_t n = group.SelectEvents(tags, order, static_cast<int32_t>(order.size()));
        if (n > 0) {
            group.SortByTagGroup(tags);
            group.FindDecadeRange(tags, people);
        }
        return n;
    }

    // The project is declared first and so destroyed last, after the database and the loaders that
    // work on its files.
    TestProject project{TestProject::Family()};
    CTMGDB db;
    CTMGTagTypes types;
    CTMGEventLoader events;
    CTMGPersonLoader people;
    std::vector<CTMGTag> tags;
    std::vector<int32_t> order;
};

// Johan (1): birth 1 (1850), death 2 (1920), marriage 45 (1877), occupation 55 (a free-text
// date), burial 56 (1920). Karl (3): birth 5, death 6, marriage 46 and witness of marriage 45.
TEST_F(TagGroupSelection, OneGroup) {
    struct Case {
        int32_t person;
        std::string children;
        std::vector<int32_t> chosen;
    };
    // The limits apply to the group as a whole: Johan's five tags with a maximum of 4 give no
    // tags, not the first four. Type names match in any case, and an empty list of types selects
    // nothing. "By Date" keeps the order in which the tags were offered, which is why death 2
    // (1920) stays ahead of marriage 45 (1877) there, while the tag-group order moves 45 in front
    // of 2. Karl is only a witness of 45, so it counts as not primary for him.
    const Case cases[] = {
        {1, "", {1, 2, 45, 55, 56}},
        {1, "<event-filter>BMDB Only</event-filter>", {1, 2, 45, 56}},
        {1,
         "<event-filter>Selected</event-filter><event-types><v>occupation</v></event-types>",
         {55}},
        {1, "<event-filter>Selected</event-filter><event-types/>", {}},
        {3, "", {5, 6, 45, 46}},
        {3, "<primary>Primary Only</primary>", {5, 6, 46}},
        {3, "<witnessed>Witnessed Only</witnessed>", {45}},
        {3, "<witnessed>Principal Only</witnessed>", {5, 6, 46}},
        // A tag of another type stays out whatever the primary test says.
        {3,
         "<event-filter>Selected</event-filter><event-types><v>Birth</v></event-types>"
         "<primary>Not Primary</primary>",
         {}},
        {3, "<primary>Not Primary</primary>", {45}},
        {1, "<min-tags>6</min-tags>", {}},
        {1, "<max-tags>4</max-tags>", {}},
        {1, "<min-tags>5</min-tags><max-tags>5</max-tags>", {1, 2, 45, 55, 56}},
        // Birth and death come along without counting toward the limits.
        {1,
         "<event-filter>Selected</event-filter><event-types><v>Occupation</v></event-types>"
         "<add-birth-death>1</add-birth-death><max-tags>1</max-tags>",
         {1, 2, 55}},
        // Marriages come before deaths in the order of tag groups.
        {1,
         "<sort>By Tag Group and Date</sort><event-filter>Selected</event-filter>"
         "<event-types><v>Death</v><v>Marriage</v><v>Birth</v></event-types>",
         {1, 45, 2}},
        {1,
         "<sort>By Date</sort><event-filter>Selected</event-filter>"
         "<event-types><v>Death</v><v>Marriage</v><v>Birth</v></event-types>",
         {1, 2, 45}},
        // Spread by decade leaves out tags without a year.
        {1,
         "<group-type>Block Panel</group-type><content1>[D]</content1>"
         "<spread-by>Decade</spread-by>",
         {1, 2, 45, 56}},
        {1, "<flag-label></flag-label>", {1, 2, 45, 55, 56}},
    };
    for (const Case& c : cases) {
        // Loaded afresh for each case, because selecting writes marks such as FullMember and the
        // exclusions into the tags, and those must not carry over to the next case.
        LoadPerson(c.person);
        auto loaded = Group(c.children);
        const int32_t n = Select(loaded->group);
        EXPECT_EQ(Chosen(loaded->group), c.chosen) << c.children;
        EXPECT_EQ(n, static_cast<int32_t>(c.chosen.size())) << c.children;
    }
}

TEST_F(TagGroupSelection, ExclusionsMarkOnlyFullMembersOfAChosenGroup) {
    LoadPerson(1);
    // Johan has five tags, so a minimum of 9 drops the group. Its exclusion must then have no
    // effect, or the tags would be missing from the body without being shown anywhere else.
    auto tooFew = Group("<exclude-body>1</exclude-body><min-tags>9</min-tags>");
    EXPECT_EQ(Select(tooFew->group), 0);
    for (const CTMGTag& tag : tags)
        EXPECT_FALSE(tag.ExcludeFromBody);

    // Occupation 55 is what the filter asks for; birth 1 and death 2 come along as extras. Three
    // tags are selected, but only 55 is excluded, so birth and death remain available to other
    // groups.
    auto extras = Group("<event-filter>Selected</event-filter><event-types><v>Occupation</v>"
                        "</event-types><add-birth-death>1</add-birth-death>"
                        "<exclude-body>1</exclude-body><exclude-panel>1</exclude-panel>");
    EXPECT_EQ(Select(extras->group), 3);
    for (const CTMGTag& tag : tags) {
        const bool occupation = tag.RecNo == 55;
        EXPECT_EQ(tag.ExcludeFromBody, occupation) << tag.RecNo;
        EXPECT_EQ(tag.ExcludeFromPanel, occupation) << tag.RecNo;
        // Marriage 45 and burial 56 were not selected and still count as full members. The flag is
        // cleared only on the added birth and death, so true by itself does not mean that a group
        // chose the tag.
        EXPECT_EQ(tag.FullMember, tag.RecNo != 1 && tag.RecNo != 2) << tag.RecNo;
    }
}

TEST_F(TagGroupSelection, VirtualWitnesses) {
    LoadPerson(3);
    // Marks marriage 45, the one tag Karl only witnessed, as virtual. The setting decides about
    // witnessed tags alone: his own tags 5, 6 and 46 are selected under both values, and only 45
    // comes and goes.
    for (CTMGTag& tag : tags)
        tag.IsVirtual = tag.Witness;
    auto real = Group("<vwitnessed>Real Witness</vwitnessed>");
    Select(real->group);
    EXPECT_EQ(Chosen(real->group), (std::vector<int32_t>{5, 6, 46}));
    auto virtualOnly = Group("<vwitnessed>Virtual Witness</vwitnessed>");
    Select(virtualOnly->group);
    EXPECT_EQ(Chosen(virtualOnly->group), (std::vector<int32_t>{5, 6, 45, 46}));
}

TEST_F(TagGroupSelection, DecadeRangeTakesBirthAndDeath) {
    LoadPerson(1);
    auto marriage = Group("<event-filter>Selected</event-filter><event-types><v>Marriage</v>"
                          "</event-types>");
    // The only tag selected is the marriage of 1877, yet the range must run from 1850 to 1920. The
    // birth and death years come from the person loader, not from the selected tags.
    Select(marriage->group);
    EXPECT_EQ(marriage->group.DecadeLow(), 1850);
    EXPECT_EQ(marriage->group.DecadeHigh(), 1920);
}

// ---- the groups of a build ------------------------------------------------------------------

class TagGroupSet : public TagGroupSelection {
protected:
    // Parses the items into the member doc, which has to outlive the groups' use of its nodes. A
    // second call replaces the document, so nothing should be read from the groups between the two
    // steps. Reports are added to those of earlier loads. No formatter is set, so groups loaded
    // here can be selected from but are not used to write block cells.
    void Load(const std::string& sectionItems, CQVTagGroups::Settings settings = {}) {
        doc = XML_Utilities::XML_LoadString("<values><s><n>Person Entry</n><p><n>Sections</n>" +
                                            sectionItems + "</p></s></values>");
        TagGroupContext context;
        context.TagTypes = &types;
        context.Report = [this](int32_t, const std::string& text) { reports.push_back(text); };
        groups.Load(doc.Root().SelectSingleNode("//p"), &people, settings, context);
    }
    static std::string TagGroup(const std::string& id, const std::string& children,
                                bool enabled = true) {
        return "<item t=\"Tag Group\" id=\"" + id + "\"><title>" + id + "</title><enabled>" +
               (enabled ? "1" : "0") + "</enabled>" + children + "</item>";
    }
    // An enabled item that is not a tag group, used to stand between two groups and separate them.
    static std::string Section(const std::string& kind) {
        return "<item t=\"Person Section\" st=\"" + kind + "\"><title>" + kind +
               "</title><enabled>1</enabled></item>";
    }
    // Has one entry for each group that was loaded. Items disabled in the settings are not among
    // them, so a false here means a group that was loaded and then joined to the one before it.
    std::vector<bool> EnabledFlags() {
        std::vector<bool> flags;
        for (int32_t i = 0; i < groups.Count(); ++i)
            flags.push_back(groups.Item(i).Enabled());
        return flags;
    }

    XmlDocument doc;
    CQVTagGroups groups;
    std::vector<std::string> reports;
};

TEST_F(TagGroupSet, AdjacentGroupsOfOneKindShareAnElement) {
    const std::string body = "";
    const std::string panel = "<group-type>Narrative Panel</group-type>";
    struct Case {
        std::string items;
        std::vector<bool> enabled;
    };
    // Groups join only if they have the same kind and nothing enabled stands between them; a title
    // on the second panel does not keep them apart. In the last case the position is found in one
    // copy of the section text and applied to another equal copy, and ten characters are swapped
    // for ten to turn the section off.
    const Case cases[] = {
        {TagGroup("a", body) + TagGroup("b", body), {true, false}},
        {TagGroup("a", body) + TagGroup("b", panel) + TagGroup("c", body), {true, true, true}},
        {TagGroup("a", body) + Section("sn") + TagGroup("b", body), {true, true}},
        {TagGroup("a", panel) + TagGroup("b", panel + "<show-title>1</show-title>"), {true, false}},
        // A disabled item is not there at all.
        {TagGroup("a", body) + TagGroup("x", panel, false) + TagGroup("b", body), {true, false}},
        {TagGroup("a", body) +
             Section("le").replace(Section("le").find("<enabled>1"), 10, "<enabled>0") +
             TagGroup("b", body),
         {true, false}},
    };
    for (const Case& c : cases) {
        // The same groups object is loaded again for each case, so this also requires Load to
        // replace the earlier groups and not add to them.
        Load(c.items);
        EXPECT_EQ(EnabledFlags(), c.enabled) << c.items;
    }
}

TEST_F(TagGroupSet, SetUpValues) {
    CQVTagGroups::Settings settings;
    // Turning the narrative format off takes the new paragraph away from the Body group but not
    // from the narrative panel, although both ask for it.
    settings.NarrativeFormat = false;
    settings.ParagraphIndent = "&nbsp;&nbsp;";
    settings.ParagraphTwoIndent = "<br>";
    settings.SitePlaceFormat = 1;
    Load(TagGroup("a", "<new-para>1</new-para>") +
             TagGroup("b", "<group-type>Narrative Panel</group-type><new-para>1</new-para>") +
             TagGroup("c", "<group-type>Block Panel</group-type><content1>[D]</content1>"
                           "<min-cell-width>4</min-cell-width>") +
             TagGroup("d", "<group-type>Block Panel</group-type><content1>[D]</content1>"
                           "<max-cell-height>9em</max-cell-height>"),
         settings);
    ASSERT_EQ(groups.Count(), 4);
    EXPECT_FALSE(groups.Item(0).NewParagraph()) << "no paragraphs without a narrative format";
    EXPECT_TRUE(groups.Item(1).NewParagraph());
    EXPECT_EQ(groups.Item(1).ParagraphTwoIndent(), "<br>");
    EXPECT_EQ(groups.Item(1).PlaceFormat(), 1);
    EXPECT_EQ(groups.GetStyles(),
              ".panel-c .bpdc {min-width:4px;}.panel-d .bpdc {max-height:9em;}");

    // Selecting clears the indents a group does not use.
    LoadPerson(1);
    // Until this call a group may still hold the indents from the settings. Afterwards only the
    // narrative panel, which starts a new paragraph, has one; the Body group and the block panel
    // hold empty strings.
    groups.SelectEvents(tags, order, static_cast<int32_t>(order.size()), people);
    EXPECT_EQ(groups.Item(0).ParagraphTwoIndent(), "") << "body group without a new paragraph";
    EXPECT_EQ(groups.Item(1).ParagraphIndent(), "&nbsp;&nbsp;");
    EXPECT_EQ(groups.Item(2).ParagraphIndent(), "");
}

// Panels select before Body groups, so a panel's exclusion reaches every Body group, also
// one listed before it.
TEST_F(TagGroupSet, TwoPasses) {
    Load(TagGroup("body1", "<event-filter>BMDB Only</event-filter>") +
         TagGroup("panel", "<group-type>List Panel</group-type><content1>Date</content1>"
                           "<event-filter>Selected</event-filter><event-types><v>Birth</v>"
                           "<v>Death</v></event-types><exclude-body>1</exclude-body>") +
         TagGroup("body2", "<exclude-panel>1</exclude-panel>") +
         TagGroup("hidden", "<group-type>No Output</group-type><event-filter>Selected"
                            "</event-filter><event-types><v>Occupation</v></event-types>"));
    LoadPerson(1);
    // The total adds up the groups and not the distinct tags: 2 for body1, 2 for the panel, 3 for
    // body2 and 1 for the hidden group. The panel takes birth 1 and death 2 first, so body1 is
    // left with 45 and 56 of its four tags. Occupation 55 still reaches the hidden group, although
    // body2 selects it too and excludes its tags from panels.
    EXPECT_EQ(groups.SelectEvents(tags, order, static_cast<int32_t>(order.size()), people), 8);
    EXPECT_EQ(Chosen(groups.Item(0)), (std::vector<int32_t>{45, 56}));
    EXPECT_EQ(Chosen(groups.Item(1)), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Chosen(groups.Item(2)), (std::vector<int32_t>{45, 55, 56}));
    EXPECT_EQ(Chosen(groups.Item(3)), (std::vector<int32_t>{55}));

    EXPECT_EQ(groups.FirstBodyGroup(), 0);

    // A person whose tags all go to the panel: the first Body group is still the first.
    Load(TagGroup("body1", "<event-filter>Selected</event-filter><event-types><v>Burial</v>"
                           "</event-types>") +
         TagGroup("panel", "<group-type>Narrative Panel</group-type><exclude-body>1"
                           "</exclude-body>"));
    // Karl has no burial, and the panel has no filter, so it takes all his tags and the Body group
    // gets none. FirstBodyGroup goes by the place in the list, not by whether the group has tags.
    LoadPerson(3);
    groups.SelectEvents(tags, order, static_cast<int32_t>(order.size()), people);
    EXPECT_EQ(groups.FirstBodyGroup(), 0);
}

TEST_F(TagGroupSet, AFlagLabelWithoutAFlagTestSelectsNothing) {
    // No filter factory is passed to Load here, so the label cannot be tested. The group is
    // reported once and selects nothing, since ignoring the label would let everyone's tags
    // through. The second group is unaffected and gets all five of Johan's tags.
    Load(TagGroup("a", "<flag-label>Emigrant</flag-label>") + TagGroup("b", ""));
    ASSERT_EQ(reports.size(), 1u);
    LoadPerson(1);
    groups.SelectEvents(tags, order, static_cast<int32_t>(order.size()), people);
    EXPECT_EQ(groups.Item(0).Events().Count(), 0);
    EXPECT_EQ(groups.Item(1).Events().Count(), 5);
}

namespace {

// A flag test that passes one person and raises the filter's error for a bad label.
class FakeFlagFilter : public ITagGroupFlagFilter {
public:
    // Keeps a reference to the loader, not a person number, so TestCurrentPerson answers for
    // whoever was loaded last.
    explicit FakeFlagFilter(const CTMGPersonLoader& persons) : m_persons(persons) {}
    // Returns whether the item has a label to test, and throws for the one label treated as
    // invalid. The loader argument is not needed, as the constructor already received it.
    bool GetFlagFilter(XmlNode item, CTMGPersonLoader&) override {
        const std::string label = XML_Utilities::XML_GetText(item, "flag-label", "");
        if (label == "Nonsense")
            throw QVError(-210, "Invalid Flag Label 'Nonsense' in Sections entry a",
                          "CQVFlagFilterFromXML.GetFlagFilter");
        return !label.empty();
    }
    bool TestCurrentPerson() override { return m_persons.Per_No == 5; }

private:
    const CTMGPersonLoader& m_persons;
};

} // namespace

TEST_F(TagGroupSet, FlagTests) {
    doc =
        XML_Utilities::XML_LoadString("<p>" + TagGroup("a", "<flag-label>Emigrant</flag-label>") +
                                      TagGroup("b", "<flag-label>Nonsense</flag-label>") + "</p>");
    TagGroupContext context;
    context.Report = [this](int32_t, const std::string& text) { reports.push_back(text); };
    // The factory makes a new filter whenever it is called, so groups need not share one. The
    // error thrown for the second group must be caught during Load and become a report; the first
    // group has to keep working.
    groups.Load(doc.Root(), &people, {}, context,
                [this] { return std::make_unique<FakeFlagFilter>(people); });
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Invalid Flag Label 'Nonsense' in Sections entry a; the tag group "
                          "selects no tags.");
    // Person 1 fails the flag test and person 5 passes it, with the same loaded groups. The test
    // therefore has to be made at each selection and not once at Load.
    for (int32_t person : {1, 5}) {
        LoadPerson(person);
        groups.SelectEvents(tags, order, static_cast<int32_t>(order.size()), people);
        EXPECT_EQ(groups.Item(0).Events().Count() > 0, person == 5) << person;
        EXPECT_EQ(groups.Item(1).Events().Count(), 0) << person;
    }
}

// ---- block panels ---------------------------------------------------------------------------

namespace {

struct BlockPanel {
    explicit BlockPanel(const std::string& children)
        : loaded("<group-type>Block Panel</group-type>" + children) {}

    // One person's panel: every tag selected in the order given.
    std::string Write(int32_t person, const std::string& birth, const std::string& death,
                      std::vector<CTMGTag> personTags) {
        // Runs one person through the same group object on each call, so that a test can see
        // whether anything is left from the person before. The tags are kept in a member because
        // the tests look at them afterwards. The loader is filled by hand with a number, a birth
        // and a death, and no table is opened.
        tags = std::move(personTags);
        people.Per_No = person;
        people.PBirth = birth;
        people.PDeath = death;
        std::vector<int32_t> order(tags.size());
        std::iota(order.begin(), order.end(), 0);
        CQVTagGroup& g = loaded.group;
        // The range has to be known before the cells are begun, because a spread by decade also
        // writes cells for decades without tags. BeginPanel and EndPanel run even when nothing was
        // selected, and must then write nothing.
        if (g.SelectEvents(tags, order, static_cast<int32_t>(order.size())) > 0)
            g.FindDecadeRange(tags, people);
        CStringBuilder builder;
        g.BeginPanel(person);
        for (int32_t i = 0; i < g.Events().Count(); ++i)
            g.AddBlockCell(tags[static_cast<std::size_t>(g.Events().Item(i))], i);
        g.EndPanel(builder);
        return builder.Text();
    }

    LoadedGroup loaded;
    CTMGPersonLoader people;
    std::vector<CTMGTag> tags;
};

// Makes a primary tag without a database. ClearForPerson comes first, so that the fields assigned
// after it stand.
CTMGTag Tag(const std::string& date, const std::string& sentence = "[P] did it") {
    CTMGTag tag;
    tag.ClearForPerson(1);
    tag.TagDate = date;
    tag.Sentence = sentence;
    tag.Primary = true;
    return tag;
}

// The expected outer div of one cell. With started false it has the extra class bpdce, which marks
// a cell that no tag went into.
std::string Cell(const std::string& inside, bool started = true) {
    return std::string("<div class=\"bpdc") + (started ? "" : " bpdce") + "\">" + inside + "</div>";
}

} // namespace

TEST(TagGroupBlockPanel, SpreadByDecade) {
    // Birth in 1851 and death in 1903 give the decades 1850 to 1900, six cells in all. The single
    // tag of 1872 fills the one for 1870, and the other five show the heading for empty cells.
    BlockPanel panel("<content1>[QV-SENTENCE]</content1><spread-by>Decade</spread-by>"
                     "<empty-cell-heading>[Y]</empty-cell-heading>"
                     "<cell-heading>[D]</cell-heading><show-exhibits>0</show-exhibits>");
    const std::string text =
        panel.Write(1, Date(1851), Date(1903), {Tag(Date(1872, 6, 1), "[P] moved")});
    // The heading of an empty cell has no tag to take a date from, so it is formatted with the
    // first year of its decade.
    const std::string empty = "<div class=\"bpdch\"> &nbsp;[:NP:][Y]<[M0]>@";
    std::string cells;
    for (int year : {1850, 1860}) {
        cells += Cell(empty + std::to_string(year) + "</div>", false);
    }
    // The heading of a filled cell uses the tag's own date, 1872 and not 1870. Headings keep the
    // formatter's leading white space and carry no citation or exhibit marks. The sentence below
    // it loses the white space by default and has +c but no +x, because exhibits are turned off.
    cells += Cell("<div class=\"bpdch\"> &nbsp;[:NP:][D]<[M0]>@1872</div>"
                  "<div class=\"bpdcd\">[P] moved@1872+c</div>");
    for (int year : {1880, 1890, 1900}) {
        cells += Cell(empty + std::to_string(year) + "</div>", false);
    }
    // The cells are markup inside an XML value, so the whole run is escaped once before it is
    // compared.
    EXPECT_EQ(text, "<tag t=\"other\" p=\"1\" w=\"0\"><v t=\"sentence\">" +
                        CStrings().XMLText(cells) + "</v></tag>");
    EXPECT_EQ(panel.tags[0].Sentence, "[P] moved") << "the tag's own template is restored";

    // The next person's cells start empty: nothing is left from the one before.
    const std::string next =
        panel.Write(2, Date(1901), "", {Tag(Date(1905)), Tag("0no year at all")});
    // With a birth in 1901, no death and a tag of 1905, the range must be worked out again and no
    // longer reach back to 1850. The second tag has no year and so no decade to go into.
    EXPECT_EQ(next.find("1850"), std::string::npos);
    EXPECT_EQ(next.find("moved"), std::string::npos);
    EXPECT_NE(next.find("did it@1905"), std::string::npos);
}

TEST(TagGroupBlockPanel, SpreadByDate) {
    BlockPanel panel(
        "<content1>[D]</content1><spread-by>Date</spread-by>"
        "<remove-white-space>0</remove-white-space><show-citations>0</show-citations>");
    const std::string a = Date(1900, 1, 1);
    const std::string b = Date(1910, 2, 2);
    // A new cell starts when the date differs from that of the tag before. The dates a, a, b, a
    // therefore make three cells, with two tags in the first; the last a does not go back to join
    // them.
    const std::string text = panel.Write(1, "", "", {Tag(a), Tag(a), Tag(b), Tag(a)});
    // With remove-white-space off the non-breaking space stays and only the plain space in front
    // of it is gone. Citations are turned off, so +x alone is left at the end of each entry.
    const std::string one = "<div class=\"bpdcd\">&nbsp;[+][D]<[M0]>[:QV-NP:]@";
    EXPECT_EQ(text,
              "<tag t=\"other\" p=\"1\" w=\"0\"><v t=\"sentence\">" +
                  CStrings().XMLText(Cell(one + "1900+x</div>" + one + "1900+x</div>") +
                                     Cell(one + "1910+x</div>") + Cell(one + "1900+x</div>")) +
                  "</v></tag>");
}

TEST(TagGroupBlockPanel, NoSpreadAndEmptyPanels) {
    BlockPanel panel("<content1>[QV-SENTENCE]</content1><min-tags>2</min-tags>");
    // One tag is below the minimum of 2, so not even the empty wrapper may be written.
    EXPECT_EQ(panel.Write(1, "", "", {Tag(Date(1900))}), "") << "too few tags: no block tag";
    // Without a spread there are no decades to fill, so no empty cell can occur. The count is of
    // the inner divs, one for each tag.
    const std::string text = panel.Write(1, "", "", {Tag(Date(1900)), Tag(Date(1900))});
    EXPECT_EQ(text.find("bpdce"), std::string::npos);
    EXPECT_EQ(Occurrences(text, "class=\"bpdcd\""), 2);

    // Other group types write nothing around their tags.
    LoadedGroup list("<group-type>List Panel</group-type><content1>Date</content1>");
    CStringBuilder builder;
    list.group.BeginPanel(1);
    list.group.EndPanel(builder);
    EXPECT_EQ(builder.Text(), "");
}
