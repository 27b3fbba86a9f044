/*
 * Runs the section writer of a person's entry over a small relations project and compares the XML
 * it returns with exact strings, a golden file and a schema. Each test builds a SectionsWriter
 * from item XML, which wires the project, the site, a script host and two stub interfaces into one
 * CQVPersonSections. Its Sections method then loads a person by reference ID into the shared
 * loader, runs the writer and hands back the text. One writer can serve several people in turn,
 * because the text is cleared before each entry. Person numbers here are the reference ID plus
 * 100, so Karl is reference 3 and person 103.
 */
#include "tests/pages/SectionsTestSupport.h"
#include "tests/sitebuild/BuildFixture.h"

#include "foundation/CSetString.h"
#include "foundation/CStringBuilder.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/CQVPersonSections.h"
#include "pages/CQVRelationshipSubjects.h"
#include "pages/IPersonPageFilter.h"
#include "pages/IPersonSectionMembership.h"
#include "templating/CQVScriptHost.h"
#include "templating/CScriptPage.h"
#include "templating/PageServices.h"
#include "tmg/CTMGDate.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Everyone has full details except the people listed.
class DetailFilter : public IPersonPageFilter {
public:
    // Holds person numbers, not reference IDs: to limit Karl, list 103 rather than 3. The writer
    // has only a pointer to this filter, so a test may fill the list between two calls of
    // Sections.
    std::vector<int32_t> Limited;
    int32_t PersonPage(int32_t) const override { return 1; }
    int32_t NextPage(int32_t) const override { return 0; }
    int32_t FirstPage() const override { return 1; }
    int32_t Pages() const override { return 1; }
    int32_t HighValue() const override { return 200; }
    bool ShowName(int32_t, int32_t) const override { return true; }
    bool HasFullDetails(int32_t perNo) const override {
        return std::find(Limited.begin(), Limited.end(), perNo) == Limited.end();
    }
    int32_t People() const override { return 12; }
};

// Custom indexes list the people whose emigrant flag is among the item's flag values; Karl
// is in one chart.
class FlagMembership : public IPersonSectionMembership {
public:
    // The empty check matters because searching for an empty string succeeds at position 0, which
    // would put people without the flag in every index. The match is a substring search, which
    // suits the one-letter values used here: Y is found in Y but not in N.
    bool CustomIndex_PassesFlagFilter(XmlNode item, CTMGPersonLoader& person) override {
        const std::string value = person.flag("Emigrant");
        return !value.empty() &&
               XmlDoc::ChildText(item, "flag-values").find(value) != std::string::npos;
    }
    void Charts_WriteMembership(CStringBuilder& builder, int32_t perNo,
                                const std::string& chartType) override {
        // The cm section in these tests names no chart type, so an empty one has to arrive here.
        // The check runs before the early return and so covers people without charts too.
        EXPECT_EQ(chartType, "");
        if (perNo != 103)
            return;
        builder.OpenElement("list", "t=\"cm\"");
        builder.Element("v", "Charts", "t=\"label\"");
        builder.Element("item", "Descendants of Karl", "href=\"ui5.htm\"");
        builder.CloseElement("list");
    }
};

// The url "-" stands for "use the id", so ui20 gets the url ui20. An empty url has to stay
// distinct from that default, since the nested index ui34 needs an item whose url element is
// really empty. The other arguments go into the XML as they are, so callers must escape ampersands
// and angle brackets themselves.
std::string CustomIndex(const std::string& id, const std::string& group, const std::string& values,
                        const std::string& more, const std::string& url = "-") {
    return "<item t=\"Custom Index\" id=\"" + id + "\"><title>Index " + id + "</title><url>" +
           (url == "-" ? id : url) +
           "</url><enabled>1</enabled><flag-label>Emigrant</flag-label><flag-values>" + values +
           "</flag-values><group>" + group + "</group>" + more + "</item>";
}

// The sections writer over the relations project and a site of the given items.
class SectionsWriter {
public:
    // The sections and user items must be complete here, as the site is built from them in the
    // initializer list, before the body reads its items. The body then fills the relationships and
    // groups before it makes the writer.
    explicit SectionsWriter(const std::string& sections, const std::string& userItems = "",
                            bool byKind = true, bool framed = false)
        : site(sections, userItems) {
        format.SetDispatcher(&names);
        activity.CompileDateTemplate("Aaaa d Mmmm yyyy");
        services->URLPrefix = "";
        // The aliasing constructor with an empty owner gives a shared pointer that owns nothing.
        // The site file is a member of this object, so a pointer that owned it would delete it a
        // second time.
        page = std::make_shared<CScriptPage>(
            services, std::shared_ptr<CQVDFile>(std::shared_ptr<void>{}, &site.sdf));
        host.SetErrorLog([this](const std::string& line) { scriptErrors.push_back(line); });
        CQVRelationshipSubjects::Services prepare;
        prepare.Site = &site.sdf;
        prepare.DB = &project.db;
        prepare.PersonNumbers = &project.numbers;
        // Joining an empty part leaves a separator at the end of the folder name, so a file name
        // can be appended directly.
        prepare.ProgramFolder = (fs::path(QV_SOURCE_DIR) / "data" / "").string();
        relationships.HelperObjects_ParseRelationships(prepare);
        // Collects each group name once, in the order of the items, skipping items without a
        // group. A test whose items need other names replaces the set after construction.
        for (const XmlNode& item :
             XmlDoc::Children(site.docs.FindValueNode("User Items.Items"), "item"))
            if (!XmlDoc::ChildText(item, "group").empty())
                groups.AddUnique(XmlDoc::ChildText(item, "group"));

        // These are addresses of members of this object, and the error log captures this as well,
        // so the object must stay where it was built for as long as the writer is used.
        CQVPersonSections::Sources sources;
        sources.Site = &site.sdf;
        sources.Entry.Page = &text;
        sources.Context.EntryPerson = &project.person;
        sources.Entry.Filter = &filter;
        sources.Context.Formatter = &format;
        sources.ScriptHost = &host;
        sources.Context.Page = page;
        sources.Relationships = &relationships;
        sources.IndexGroups = &groups;
        sources.Membership = &membership;
        sources.SiteActivityDate = &activity;
        CQVPersonSections::Options options;
        options.LastEditedLabel = "Last Edited";
        options.ReferenceLabel = "Reference";
        options.GroupByKind = byKind;
        options.SiteIsFramed = framed;
        writer = std::make_unique<CQVPersonSections>(sources, options);
    }

    // The sections of one person's entry.
    std::string Sections(int32_t refId) {
        // The writer appends to this same builder, so without the clearing the second person's
        // entry would begin with the first one's. The person is loaded before writing because the
        // writer reads the loader it was given at construction.
        text.Clear();
        project.Load(refId);
        writer->PersonEntry_WriteSections();
        return text.Text();
    }

    // Order matters: members are destroyed in reverse, so the writer, declared last, goes before
    // the project, site, builder and stubs it points to.
    RelationsProject project;
    SectionsSite site;
    RelationNames names;
    CTMGSentenceFormat format;
    CTMGDate activity;
    std::shared_ptr<PageServices> services = std::make_shared<PageServices>();
    std::shared_ptr<CScriptPage> page;
    CQVScriptHost host;
    std::vector<std::string> scriptErrors;
    CQVRelationshipSubjects relationships;
    CSetString groups;
    DetailFilter filter;
    FlagMembership membership;
    CStringBuilder text;
    std::unique_ptr<CQVPersonSections> writer;
};

// The text is placed in the XML unescaped. Script markers and markup therefore have to be passed
// as entities, which become real angle brackets once the item is parsed.
std::string TextSection(const std::string& id, const std::string& text) {
    return "<item t=\"Person Section\" st=\"lit\" id=\"" + id +
           "\"><title>Text</title><enabled>1</enabled><text>" + text + "</text></item>";
}

} // namespace

// One entry of every kind of section, for three people, as a page the formats read.
TEST(PersonSections, EveryKindMatchesTheGoldenPageAndTheSchema) {
    // The section order here is the order of the golden page, so adding or moving an item changes
    // that file.
    const std::string sections =
        SectionItem("sn") + TextSection("ps5", "&lt;b&gt;ID &lt;%= Person.Ref_ID %&gt;&lt;/b&gt;") +
        SectionItem("clr", "<clear>Both</clear>") + SectionItem("ls") + SectionItem("le") +
        SectionItem("rf") + SectionItem("fl") +
        SectionItem("rl", "<subject-ids>3; 1</subject-ids>") + SectionItem("im") +
        SectionItem("cm") + SectionItem("uf") + SectionItem("ul") +
        "<item t=\"Tag Group\" id=\"tg1\"><title>Body</title><enabled>1</enabled></item>" +
        SectionItem("fs") + SectionItem("pe", "", "0");
    const std::string indexes = CustomIndex("ui20", "Emigrants", "Y", "") +
                                CustomIndex("ui21", "Emigrants", "Y",
                                            "<link-url>http://example.org/e</link-url>"
                                            "<link-text>Emigrants &amp; others</link-text>"
                                            "<target>_blank</target>");
    SectionsWriter writer(sections, indexes);
    std::string page = "<page>\r\n";
    for (int32_t refId : {3, 5, 7}) {
        // The person reference is added by hand after the sections, as the sections writer does
        // not produce it. The name is looked up by person number, hence 103 for reference 3.
        page += "<ppe>\r\n" + writer.Sections(refId) + "<pref id=\"" + std::to_string(refId) +
                "\" g=\"m\"><n>" + RelationNames::Name(refId + 100) +
                "</n><gender>Male</gender></pref>\r\n</ppe>\r\n";
    }
    page += "</page>\r\n";
    // Checked first because a failing script leaves its error as section text, which would
    // otherwise show up only as a difference from the golden page.
    EXPECT_TRUE(writer.scriptErrors.empty());
    ExpectValidPersonEntry(page);
    ExpectGolden(page, "ppe-sections.xml");
}

TEST(PersonSections, FieldAndListSectionsAreGroupedByKind) {
    struct Case {
        std::string Name;
        std::string Sections;
        bool ByKind;
        int32_t RefId;
        // Counts the flg section elements, each of which wraps one run of fields and lists.
        int Groups;
        std::string Order; // the field and list kinds in the order written
    };
    const std::string tagGroup = "<item t=\"Tag Group\" id=\"tg3\"><enabled>1</enabled></item>";
    const std::string rl = SectionItem("rl", "<subject-ids>1</subject-ids>");
    // With grouping by kind, fl, rl, le is field, list, field and gives three groups; without it
    // the same sections share one. A section that writes nothing must not break a run, and a run
    // that stays empty must not leave an empty group.
    const std::vector<Case> cases = {
        {"three fields", SectionItem("fl") + SectionItem("le") + SectionItem("rf"), true, 3, 1,
         "fl le rf"},
        {"a list between fields", SectionItem("fl") + rl + SectionItem("le"), true, 3, 3,
         "fl rl le"},
        {"one group for all kinds", SectionItem("fl") + rl + SectionItem("le"), false, 3, 1,
         "fl rl le"},
        // Erik has no reference and his flag is "?": the sections around them join.
        {"empty sections join their neighbours",
         SectionItem("le") + SectionItem("rf") + SectionItem("fl") + SectionItem("le"), true, 5, 1,
         "le le"},
        {"a tag group ends the group", SectionItem("le") + tagGroup + SectionItem("rf"), true, 3, 2,
         "le rf"},
        {"nothing to say, no group", SectionItem("rf") + SectionItem("uf") + SectionItem("ul"),
         true, 5, 0, ""},
    };
    for (const Case& c : cases) {
        SectionsWriter writer(c.Sections, "", c.ByKind);
        const std::string xml = writer.Sections(c.RefId);
        EXPECT_EQ(Occurrences(xml, "<s t=\"flg\">"), c.Groups) << c.Name << "\n" << xml;
        // Every section element has to be either a flg group or a tag group, so this catches any
        // other kind. The tag group pattern leaves out the closing bracket to allow for further
        // attributes.
        EXPECT_EQ(Occurrences(xml, "<s "), c.Groups + Occurrences(xml, "<s t=\"tg\""))
            << c.Name << "\n"
            << xml;
        std::string order;
        // Stops at each opening bracket and, where a field or a list at position 1 starts, takes
        // the two letters of its kind. The second case thus collects fl, then rl, then le, giving
        // "fl rl le".
        for (std::size_t at = 0; (at = xml.find('<', at)) != std::string::npos; ++at) {
            for (const char* element : {"<field t=\"", "<list pos=\"1\" t=\""}) {
                const std::string start = element;
                if (xml.compare(at, start.size(), start) == 0)
                    order += (order.empty() ? "" : " ") + xml.substr(at + start.size(), 2);
            }
        }
        EXPECT_EQ(order, c.Order) << c.Name << "\n" << xml;
        // A second entry starts afresh: no group is carried over.
        EXPECT_EQ(writer.Sections(c.RefId), xml) << c.Name;
    }
}

TEST(PersonSections, OnlyTheUsersFlagsOfPeopleWithFullDetails) {
    SectionsWriter writer(SectionItem("fl"));
    EXPECT_EQ(writer.Sections(3), "<s t=\"flg\"><field t=\"fl\"><v t=\"label\">Emigrant</v>"
                                  "<v t=\"memo\">Y</v></field></s>");
    EXPECT_EQ(writer.Sections(5), ""); // "?" is no value
    // The same writer now sees Karl as limited, so his flag, written a moment ago, disappears
    // along with its group.
    writer.filter.Limited = {103};
    EXPECT_EQ(writer.Sections(3), "");
}

TEST(PersonSections, TextSectionsAreExpandedEachOnItsOwn) {
    SectionsWriter writer(
        TextSection("ps1",
                    "&lt;% Page.TextOut Person.Ref_ID * 2 %&gt;[&lt;%= Person.Ref_ID %&gt;]") +
        TextSection("ps2", "plain &amp; &lt;i&gt;simple&lt;/i&gt;") +
        // Expanded again while the output still holds a script block.
        TextSection("ps3", "&lt;%= \"&lt;\" &amp; \"%= Person.Sex %\" &amp; \"&gt;\" %&gt;") +
        TextSection("ps4", "&lt;%= Person.Father %&gt;|"));
    // For reference 3 the first text prints 3 * 2 and then the bracketed ID, giving 6[3], so
    // direct output keeps its place before the text that follows. The third first yields a new
    // script block asking for the sex, and a second expansion turns that into M. Text holding
    // markup or an ampersand comes out as CDATA. The father is given as person number 101.
    EXPECT_EQ(writer.Sections(3), "<s t=\"lit\">6[3]</s>"
                                  "<s t=\"lit\"><![CDATA[plain & <i>simple</i>]]></s>"
                                  "<s t=\"lit\">M</s>"
                                  "<s t=\"lit\">101|</s>");
    EXPECT_TRUE(writer.scriptErrors.empty());
}

TEST(PersonSections, AFailingScriptLeavesItsErrorAndTheEntryGoesOn) {
    SectionsWriter writer(TextSection("ps1", "&lt;%= Person.NoSuchThing %&gt;") +
                          SectionItem("rf"));
    const std::string xml = writer.Sections(3);
    // Only the start of the error is compared, since the rest is the script engine's wording. The
    // reference field after it shows that the later section was still written.
    EXPECT_NE(xml.find("<s t=\"lit\">Error! "), std::string::npos) << xml;
    EXPECT_NE(xml.find("<field t=\"rf\">"), std::string::npos) << xml;
    EXPECT_EQ(writer.scriptErrors.size(), 1u);
}

TEST(PersonSections, CustomIndexLinksAndTargets) {
    const std::string indexes =
        // Karl's flag is "Y": he passes only the second index of the group.
        CustomIndex("ui30", "Travel \"abroad\"", "N", "") +
        CustomIndex("ui31", "Travel \"abroad\"", "Y", "<link-text>Went abroad</link-text>") +
        CustomIndex("ui32", "Other", "Y", "<link-url>lists/other.php</link-url>") +
        "<item t=\"SubPage\" id=\"ui33\"><url>parent-page</url>" +
        CustomIndex("ui34", "Nested", "Y", "", "") + "</item>";
    // The last argument makes the site framed, which is why links to the site's own index pages
    // carry the qvindex target. The index with its own link-url gets none.
    SectionsWriter writer(SectionItem("im"), indexes, true, true);
    // The names are set by hand, with single quotes where the items have double ones. The expected
    // labels have double quotes, so the match has to survive that difference. Nested is listed
    // too, although its item sits inside a SubPage, whose url the empty one falls back on.
    writer.groups = CSetString();
    for (const char* group : {"Travel 'abroad'", "Other", "Nested"})
        writer.groups.AddUnique(group);
    EXPECT_EQ(writer.Sections(3),
              "<s t=\"flg\">"
              "<list t=\"im\"><v t=\"label\">Travel \"abroad\"</v>"
              "<item href=\"ui31.htm\" target=\"qvindex\">Went abroad</item></list>"
              "<list t=\"im\"><v t=\"label\">Other</v>"
              "<item href=\"lists/other.php\">Index ui32</item></list>"
              "<list t=\"im\"><v t=\"label\">Nested</v>"
              "<item href=\"parent-page.htm\" target=\"qvindex\">Index ui34</item></list>"
              "</s>");
    // Anna's flag is "N": she is in the first index of the group only.
    EXPECT_EQ(writer.Sections(4), "<s t=\"flg\"><list t=\"im\"><v t=\"label\">Travel \"abroad\"</v>"
                                  "<item href=\"ui30.htm\" target=\"qvindex\">Index ui30</item>"
                                  "</list></s>");
}

TEST(PersonSections, LastEditedDates) {
    CTMGDate format;
    format.CompileDateTemplate("Aaaa d Mmmm yyyy");
    EXPECT_EQ(CQVPersonSections::Date_FormatLastEdited(format, "20240315"), "15 March 2024");
    // In turn: empty, seven digits, dashes instead of eight digits, month 13, and 30 February,
    // which does not exist even in the leap year 2024. Each must give an empty string rather than
    // a partial date.
    for (const char* bad : {"", "2024031", "2024-3-15", "20241315", "20240230"})
        EXPECT_EQ(CQVPersonSections::Date_FormatLastEdited(format, bad), "") << bad;
}

// A field needs a date or a memo other than "?", and a label alone is not enough. An empty label
// only drops the label element. All three calls share one builder, so the last comparison also
// shows that the first two added nothing.
TEST(PersonSections, FieldsWithoutValuesAreLeftOut) {
    CStringBuilder builder;
    CQVPersonSections::PersonSection_WriteField(builder, "rf", "Reference", "", "");
    CQVPersonSections::PersonSection_WriteField(builder, "rf", "Reference", "", "?");
    EXPECT_EQ(builder.Text(), "");
    CQVPersonSections::PersonSection_WriteField(builder, "le", "", "1 May 2020", "");
    EXPECT_EQ(builder.Text(), "<field t=\"le\"><v t=\"date\">1 May 2020</v></field>");
}
