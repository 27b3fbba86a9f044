#include "tests/sitebuild/BuildFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Column(const std::string& kind, const std::string& values = "") {
    return "<lop-item t=\"" + kind + "\">" + values + "</lop-item>";
}

std::string NameColumn() {
    return Column("person-field", "<title>Name</title><field>name</field>");
}

// An events column of every event the site shows, without limits.
std::string EventsColumn(const std::string& heading, const std::string& output,
                         const std::string& values = "") {
    return Column("events", "<heading>" + heading + "</heading><output>" + output +
                                "</output><event-filter>all</event-filter>" + values);
}

// An events column of the tag types named (several separated by "</v><v>").
std::string Types(const std::string& names, const std::string& values = "") {
    return Column("Events", "<heading>Date</heading><output>&lt;[D]&gt;</output><event-filter>"
                            "Selected</event-filter><event-types><v>" +
                                names + "</v></event-types>" + values);
}

std::string Marriages(const std::string& values) {
    return Types("Marriage", values);
}

// A list-of-people item; cls, its class, finds its block on the page.
std::string ListItem(const std::string& cls, const std::string& values,
                     const std::string& columns) {
    return "<item t=\"LoP\" id=\"ui60\"><enabled>1</enabled><class>" + cls + "</class>" + values +
           "<subitems>" + columns + "</subitems></item>";
}

// The block of the list whose class is cls, "" when the page has none.
std::string Block(const std::string& page, const std::string& cls) {
    const std::size_t start = page.find("<div class=\"qv-lop " + cls + "\"");
    if (start == std::string::npos)
        return {};
    const std::string end = "</table></div>";
    return page.substr(start, page.find(end, start) + end.size() - start);
}

class ListOfPeopleSite : public BuiltSiteTest {
protected:
    // Builds the sample site with the lists on its Home page; returns the page's content.
    std::string BuildHome(const std::string& lists) {
        Build({{HomeEnd, "<page-set>Main Page</page-set>" + lists + "</item>"}});
        EXPECT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
        return Content(site.Output() / "index.htm");
    }
};

TEST_F(ListOfPeopleSite, EmigrantsByNameWithPersonFieldEventAndSpacerColumns) {
    // The flag keeps Erik (5), Hanna (9) and Olof (14); by name Holm comes before Öberg. The
    // list's own date format is used in the list only: the person pages, written after it,
    // have the site's dates again.
    const std::string list = ListItem(
        " wide ",
        "<title>Emigrants</title><show-title>1</show-title><sort-order>By Name</sort-order>"
        "<date-format>Aaaa yyyy</date-format><flag-label>Emigrant</flag-label>"
        "<flag-include>1</flag-include><flag-values>Y</flag-values>",
        NameColumn() + EventsColumn("Date || Place", "&lt;[D]&gt; || &lt;[L]&gt;") +
            Column("spacer") +
            Column("person-field", "<title>Father</title><field>Father</field>") +
            Column("person-field", "<title>Born</title><field>Birth Date</field>") +
            EventsColumn("Event", "[QV-SENTENCE]"));
    const std::string home = BuildHome(list);
    EXPECT_EQ(site.Build().LogErrors(), 0) << log;
    ExpectGolden(home, "custom-lop-emigrants.htm");
    const std::string erik = ReadText(site.Output() / "g0" / "p1.htm");
    EXPECT_TRUE(Contains(erik, "19 May 1883")) << erik;
}

// Cases of one build: each list has its own class and is checked on its own.
TEST_F(ListOfPeopleSite, MarkupCases) {
    struct Case {
        std::string cls, values, columns;
        std::vector<std::string> present, absent;
    };
    const std::string nobody = "<flag-label>Emigrant</flag-label><flag-include>1</"
                               "flag-include><flag-values>Z</flag-values>";
    const std::vector<Case> cases = {
        // No columns: the heading row has no cells and nobody has a row.
        {"no-columns", "", "", {"<thead><tr></tr></thead><tbody></tbody></table></div>"}, {}},
        {"nobody",
         nobody,
         NameColumn(),
         {"<thead><tr><th class=\"lop-c1\">Name</th></tr></thead><tbody></tbody>"},
         {}},
        // The caption is written for an empty title too.
        {"empty-title",
         "<show-title>1</show-title>" + nobody,
         "",
         {"\"><div class=\"loptitle\"></div><table class=\"qv-lop empty-title\">"},
         {}},
        // Only "By Name" sorts: Johan (1) stays before Maria Ström (2) and Sven Berg (7).
        {"by-id",
         "<sort-order>by name</sort-order>",
         NameColumn(),
         {"Öberg, Johan</a></td></tr>\r\n<tr class=\"lop-np\"><td class=\"lop-c1\"><a href=\"g0/"
          "p1.htm#i2\">Ström, Maria"},
         {}},
        // Living and limited people are never listed.
        {"living", "", NameColumn(), {"Öberg, Johan"}, {"Öberg, Bo", "Sjö, Ruth", "Dahl, Ingrid"}},
        // A person-field column and a spacer with one listed person give one row each.
        {"one-row",
         "<flag-label>Emigrant</flag-label><flag-include>1</flag-include><flag-values>Y</"
         "flag-values>",
         NameColumn() + Column("spacer"),
         {"<th class=\"lop-c1\">Name</th><th class=\"lop-spacer lop-c2\"></th>",
          "<tr class=\"lop-np\"><td class=\"lop-c1\"><a href=\"g0/p1.htm#i5\">Öberg, Erik</a></td>"
          "<td class=\"lop-spacer lop-c2\"></td></tr>\r\n"},
         {}},
        // min-tags 1 leaves out who has no such event, max-tags 0 keeps only them; "Events" in
        // any case is the events column.
        {"married",
         "",
         NameColumn() + Marriages("<min-tags>1</min-tags>"),
         {"Öberg, Johan"},
         {"Berg, Lars"}},
        {"unmarried",
         "",
         NameColumn() + Marriages("<max-tags>0</max-tags>"),
         {"Berg, Lars"},
         {"Öberg, Johan"}},
        // Karl and Anna witnessed marriages; "Primary Only" ignores "witnessed"; every
        // principal of the project's marriages is primary.
        {"witnessed",
         "",
         NameColumn() + Marriages("<witnessed>Witnessed Only</witnessed><min-tags>1</min-tags>"),
         {"Öberg, Karl</a></td><td class=\"lop-c2\">1 June 1877</td></tr>",
          "Öberg, Anna</a></td><td class=\"lop-c2\">1 June 1914</td></tr>"},
         {"Öberg, Johan"}},
        {"primary",
         "",
         NameColumn() + Marriages("<primary>Primary Only</primary><witnessed>Witnessed "
                                  "Only</witnessed><min-tags>1</min-tags>"),
         {"Öberg, Johan", "Öberg, Karl</a></td><td class=\"lop-c2\">4 April 1904</td></tr>"},
         {}},
        {"not-primary",
         "",
         NameColumn() + Marriages("<primary>Not Primary</primary><witnessed>Principal "
                                  "Only</witnessed><min-tags>1</min-tags>"),
         {"<tbody></tbody>"},
         {}},
        {"memo",
         "",
         NameColumn() + EventsColumn("Date", "&lt;[D]&gt;",
                                     "<memo-operator>Contains</memo-operator>"
                                     "<memo-value>FARMER</memo-value><min-tags>1</min-tags>"),
         {"Öberg, Johan"},
         {"Ström, Maria"}},
        // Johan has five events: his one birth spans them, his birth and death leave empty
        // cells below; Lars without a marriage gets the empty cell over his two rows.
        {"spans",
         "",
         NameColumn() + Types("Birth") + Types("Birth</v><v>Death") +
             EventsColumn("All", "&lt;[D]&gt;") + Marriages(""),
         {"<td rowspan=\"5\" class=\"lop-c2\">12 March 1850</td>",
          "<tr><td class=\"lop-c3\"></td><td class=\"lop-c4\">",
          "Berg, Lars</a></td><td rowspan=\"2\" class=\"lop-c2\">",
          "<td rowspan=\"2\" class=\"lop-c5\"></td></tr>"},
         {}},
        // Unknown person fields give empty cells.
        {"fields",
         "<flag-label>Emigrant</flag-label><flag-include>1</flag-include>"
         "<flag-values>Y</flag-values>",
         Column("person-field", "<field>Gender</field>") +
             Column("person-field", "<field>Age</field>") +
             Column("person-field", "<field>death year</field>") +
             Column("person-field", "<field>Last Edited</field>") +
             Column("person-field", "<field>mother</field>"),
         {},
         {}},
    };
    std::string lists;
    for (const Case& c : cases)
        lists += ListItem(c.cls, c.values, c.columns);
    const std::string home = BuildHome(lists);
    for (const Case& c : cases) {
        const std::string block = Block(home, c.cls);
        ASSERT_FALSE(block.empty()) << c.cls << home;
        for (const std::string& text : c.present)
            EXPECT_TRUE(Contains(block, text)) << c.cls << " lacks " << text << "\n" << block;
        for (const std::string& text : c.absent)
            EXPECT_FALSE(Contains(block, text)) << c.cls << " has " << text << "\n" << block;
    }
}

TEST_F(ListOfPeopleSite, AFailingListIsLoggedPlacesNothingAndPutsTheSettingsBack) {
    // Each list fails after it set its date format; the person pages, written after the
    // custom pages, still have the site's dates.
    struct Case {
        std::string cls, columns, values, error;
    };
    const std::vector<Case> cases = {
        {"unknown-kind", NameColumn() + Column("chart"), "", "Unknown Item Type chart"},
        {"empty-limit", Marriages("<min-tags></min-tags>"), "", "events column's min-tags"},
        {"word-limit", Marriages("<max-tags>many</max-tags>"), "", "events column's max-tags"},
        {"unknown-flag", NameColumn(), "<flag-label>Nobody knows</flag-label>",
         "Invalid Flag Label 'Nobody knows'"},
    };
    std::string lists;
    for (const Case& c : cases)
        lists += ListItem(c.cls,
                          "<title>List " + c.cls +
                              "</title><date-format>Aaaa yyyy</date-format>"
                              "<name-option>Full Name</name-option>" +
                              c.values,
                          c.columns);
    const std::string home = BuildHome(lists);
    for (const Case& c : cases) {
        EXPECT_EQ(Block(home, c.cls), "") << c.cls;
        const std::size_t at = log.find("(List " + c.cls + ") is left out: ");
        ASSERT_NE(at, std::string::npos) << c.cls << log;
        EXPECT_NE(log.find(c.error, at), std::string::npos) << c.cls << log;
    }
    const std::string erik = ReadText(site.Output() / "g0" / "p1.htm");
    EXPECT_TRUE(Contains(erik, "born on 19 May 1883")) << erik;
}

TEST(ListOfPeopleText, NamesAndDatesOfTheProjectAreText) {
    std::string family = FamilyDescriptionText();
    family = ReplaceOnce(family, "\n1 | Johan | 0\n", "\n1 | Johan<script>alert(1)</script> | 0\n");
    // Maria's death date is free text.
    family = ReplaceOnce(family, "| 118551120030000000000 | 119300214030000000000 |",
                         "| 118551120030000000000 | 0<b onclick=alert(2)>x |");
    BuildSite site("proj\\family__.pjc", "1", family);
    site.EditSdf(
        {{HomeEnd, "<page-set>Main Page</page-set>" +
                       ListItem("hostile", "",
                                NameColumn() + Column("person-field", "<field>given name</field>") +
                                    Column("person-field", "<field>death date</field>")) +
                       "</item>"}});
    ASSERT_TRUE(site.Open()) << site.Out();
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Out();
    const std::string block = Block(Content(site.Output() / "index.htm"), "hostile");
    EXPECT_FALSE(Contains(block, "<script>")) << block;
    EXPECT_FALSE(Contains(block, "<b onclick")) << block;
    EXPECT_TRUE(Contains(block, "Johan&lt;script&gt;alert(1)&lt;/script&gt;</a></td>")) << block;
    EXPECT_TRUE(Contains(block, "&lt;b onclick=alert(2)&gt;x</td>")) << block;
}

} // namespace
