#include "tests/pages/PersonEntrySchema.h"
#include "tests/sitebuild/BuildFixture.h"

#include "pages/CQVTagGroupWriter.h"
#include "tmg/CTMGTag.h"
#include "tools/tmgfixture/TMGFixture.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <map>

namespace {

// The sample site's Body tag group item.
const std::string BodyGroup =
    "<item t=\"Tag Group\" id=\"ui15\"><title>Body</title><enabled>1</enabled><min-events>1</"
    "min-events><max-events>99999</max-events><exclude-body>1</exclude-body><new-para>1</"
    "new-para></item>";

// The person-entry XML of the first page, checked against the schema, with XPath queries.
class EntryXml {
public:
    explicit EntryXml(const std::string& xml) : m_text(xml) {
        m_doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "p1.xml", nullptr,
                              XML_PARSE_NONET);
    }
    ~EntryXml() {
        if (m_doc)
            xmlFreeDoc(m_doc);
    }
    EntryXml(const EntryXml&) = delete;
    EntryXml& operator=(const EntryXml&) = delete;

    bool Valid() const { return PersonEntrySchema().Valid(m_doc); }
    // The text of each node the expression selects.
    std::vector<std::string> Texts(const std::string& expression) const {
        std::vector<std::string> texts;
        xmlXPathContextPtr context = xmlXPathNewContext(m_doc);
        xmlXPathObjectPtr result =
            xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.c_str()), context);
        if (result && result->nodesetval) {
            for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
                xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
                texts.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
                xmlFree(text);
            }
        }
        xmlXPathFreeObject(result);
        xmlXPathFreeContext(context);
        return texts;
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
    xmlDocPtr m_doc = nullptr;
};

// The sample site on the family project; Nils (10) has one more event, an occupation in Lund,
// where he was born.
class TagGroupsSite : public ::testing::Test {
protected:
    void SetUp() override {
        std::string text =
            InsertBefore(FamilyDescriptionText(), "\ntable E\n",
                         "61 | 9 | 10 | 0 | 119300101030000000000 | 119300101030000000000 | "
                         "2 | 1 | \n");
        text = InsertBefore(text, "\ntable F\n", "10 | 61 | 00001 | T | 1 | 0 | 1 | \n");
        TMGFixture::WriteProject(TMGFixture::ParseDescription(text, "family+work"),
                                 (site.Folder() / "proj").string());
    }

    // Builds the sample site with edits of its file; the first page's person-entry XML.
    std::string Build(const std::map<std::string, std::string>& edits) {
        site.EditSdf(edits);
        EXPECT_TRUE(site.Open()) << site.Out();
        EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed)
            << site.Out() << site.Log();
        EXPECT_EQ(site.Build().LogErrors(), 0) << site.Log();
        return ReadText(site.Input() / "p1.xml");
    }
    BuildSite site;
};

} // namespace

TEST_F(TagGroupsSite, TablePanelListPanelAndNarrativeBody) {
    // Birth, death, marriage and burial go to a table beside the body; every other tag to a
    // list; the body keeps what is left (the parent sentence).
    const std::string table =
        "<item t=\"Tag Group\" id=\"tg7\"><title>Facts</title><enabled>1</enabled>"
        "<group-type>Table Panel</group-type><event-filter>BMDB Only</event-filter>"
        "<content1>Tag Label</content1><content2>Date</content2>"
        "<exclude-body>1</exclude-body><exclude-panel>1</exclude-panel></item>";
    const std::string list =
        "<item t=\"Tag Group\" id=\"tg8\"><title>Other</title><enabled>1</enabled>"
        "<group-type>List Panel</group-type><list-output-type>Person Entry List"
        "</list-output-type><exclude-body>1</exclude-body></item>";
    EntryXml xml(Build({{BodyGroup, table + list + BodyGroup}}));
    ASSERT_TRUE(xml.Valid()) << xml.Text();
    // Johan: the table holds a row per BMDB tag in date order, with the citation marks in the
    // last cell; the list his occupation; the body nothing.
    const std::string johan = "/page/ppe[1]";
    EXPECT_EQ(xml.Texts(johan + "/tag-groups/@t"), (std::vector<std::string>{"panel"}));
    EXPECT_EQ(xml.Texts(johan + "/tag-groups/tag-group/@t"),
              (std::vector<std::string>{"table", "list"}));
    const auto rows = xml.Texts(johan + "/tag-groups/tag-group[@t='table']/tag/v");
    ASSERT_EQ(rows.size(), 4u) << xml.Text();
    EXPECT_NE(rows[0].find("<td"), std::string::npos) << rows[0];
    EXPECT_NE(rows[0].find("12 March 1850"), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find("1 June 1877"), std::string::npos) << rows[1];
    // Footnote 1 is the citation of the subject's name.
    EXPECT_NE(rows[1].find("<sup><a href=\"#c1.3\">3</a>"), std::string::npos) << rows[1];
    EXPECT_EQ(xml.Texts(johan + "/tag-groups/tag-group[@t='table']/tag/@t"),
              (std::vector<std::string>{"birth", "marriage", "death", "burial"}));
    EXPECT_EQ(xml.Texts(johan + "/tag-groups/tag-group[@t='list']/list/v[@t='label']"),
              (std::vector<std::string>{"Other"}));
    const auto items = xml.Texts(johan + "/tag-groups/tag-group[@t='list']/list/item");
    ASSERT_EQ(items.size(), 1u) << xml.Text();
    EXPECT_NE(items[0].find("Farmer"), std::string::npos) << items[0];
    // Karl: his parent sentence is a birth-group tag, so the table takes it after his birth;
    // the panels leave the body nothing.
    const std::string karl = "/page/ppe[3]";
    EXPECT_EQ(xml.Texts(karl + "/tag-groups/@t"), (std::vector<std::string>{"panel"}));
    const auto karlRows = xml.Texts(karl + "/tag-groups/tag-group[@t='table']/tag/@t");
    EXPECT_EQ(std::count(karlRows.begin(), karlRows.end(), "birth"), 2) << xml.Text();
}

TEST_F(TagGroupsSite, FieldFormWritesPlacesOnceInFullAndCitationRefs) {
    // The compact format writes its tags one by one, not as narrative.
    EntryXml xml(
        Build({{Setting("Detail Format", "Narrative"), Setting("Detail Format", "Field List")},
               {Setting("Format", "Standard"), Setting("Format", "Compact")}}));
    ASSERT_TRUE(xml.Valid()) << xml.Text();
    // Nils (10) meets Lund at his birth and again at his work: in full, then short; then
    // Malmö (place record 1, a place like any other) and Minneapolis, each in full.
    const std::string nils = "/page/ppe[10]//tag/v[@t='place']";
    EXPECT_EQ(xml.Texts(nils + "/@id"), (std::vector<std::string>{"2", "2", "1", "3"}))
        << xml.Text();
    const auto places = xml.Texts(nils);
    // (Place texts are HTML: letters beyond ASCII arrive as character references.)
    ASSERT_EQ(places.size(), 4u);
    EXPECT_NE(places[0].find("Lund"), std::string::npos) << places[0];
    EXPECT_NE(places[0].find("Sk&#229;ne, Sweden"), std::string::npos) << places[0];
    EXPECT_EQ(places[1], "<a href=\"pd1.htm#i1\">Lund</a>");
    EXPECT_NE(places[2].find("Malm&#246;, Sk&#229;ne, Sweden"), std::string::npos) << places[2];
    EXPECT_NE(places[3].find("Minnesota, USA"), std::string::npos) << places[3];
    // Each entry starts afresh: Karl's first Malmö and his death place are written in full.
    const auto karl = xml.Texts("/page/ppe[3]//tag/v[@t='place']");
    const std::string malmo = "<a href=\"pd1.htm#i2\">Malm&#246;</a>";
    EXPECT_EQ(karl, (std::vector<std::string>{places[2], malmo, malmo, places[3]}));
    // A tag's citations are marks of the entry's footnotes, with the subject's ID. The census
    // was cited first by the subject's name, and its short form has no template.
    EXPECT_EQ(xml.Texts("/page/ppe[1]//tag[@t='marriage']/cref/@n"),
              (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(xml.Texts("/page/ppe[1]//tag[@t='marriage']/cref/@p"),
              (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(xml.Texts("/page/ppe[1]/cit/@n").size(), 4u);
    // Dates stand in their own values.
    EXPECT_EQ(xml.Texts("/page/ppe[1]//tag[@t='birth']/v[@t='date']"),
              (std::vector<std::string>{"12 March 1850"}));
}

TEST(TagGroupWriter, TagGroupWords) {
    EXPECT_EQ(CQVTagGroupWriter::TagGroupWord(4), "birth");
    EXPECT_EQ(CQVTagGroupWriter::TagGroupWord(11), "other");
    EXPECT_EQ(CQVTagGroupWriter::TagGroupWord(12), "parent");
    EXPECT_EQ(CQVTagGroupWriter::TagGroupWord(99), "other");
    CTMGTag note;
    note.TagGroup = 6;
    EXPECT_EQ(CQVTagGroupWriter::XML_TagGroupWord(note), "marriage");
    note.IsFSN = true;
    EXPECT_EQ(CQVTagGroupWriter::XML_TagGroupWord(note), "fsn");
}

TEST_F(TagGroupsSite, BlockPanelSizesReachThePageHead) {
    const std::string block =
        "<item t=\"Tag Group\" id=\"tg9\"><title>Dates</title><enabled>1</enabled>"
        "<group-type>Block Panel</group-type><content1>[D]</content1>"
        "<min-cell-width>12em</min-cell-width><max-cell-height>40</max-cell-height></item>";
    Build({{BodyGroup, block + BodyGroup}});
    const std::string page = ReadText(site.Output() / "g0" / "p1.htm");
    const std::string head = page.substr(0, page.find("</head>"));
    // The group's id is the one the site file gave its item.
    const size_t rule = head.find("<style>.panel-");
    ASSERT_NE(rule, std::string::npos) << head;
    const std::string id = head.substr(rule + 14, head.find(' ', rule) - rule - 14);
    EXPECT_TRUE(
        Contains(head, "<style>.panel-" + id + " .bpdc {min-width:12em;max-height:40px;}</style>"))
        << head;
    // The panel carries the class the rules select.
    EXPECT_TRUE(Contains(page, "<section class=\"qv-panel qv-block panel-" + id + "\""));
}
