// Calendar items in whole builds of the family site: the events each calendar's entries select
// under the people filter, and the data object the page hands to the calendar script.
#include "tests/sitebuild/BuildFixture.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string PageMarker = "<item t=\"SubPage\" id=\"ui39\">";
// The sample site's own calendar page, switched off: the test's page of that name takes its
// place (two enabled items of one page name make only the first).
const std::string SampleCalendar = "<url>calendar</url><enabled>1</enabled>";
const std::string SampleCalendarOff = "<url>calendar</url><enabled>0</enabled>";

// A custom page url.htm holding the items given, placed before the ID lookup page.
std::string Page(const std::string& url, const std::string& items) {
    return "<item t=\"SubPage\" id=\"ui" + std::to_string(url.size() + 40) + "\"><title>" + url +
           "</title><menu>MenuBar</menu><url>" + url +
           "</url><enabled>1</enabled><image>none</image>" + items + "</item>";
}

std::string Calendar(const std::string& values, const std::string& entries) {
    return "<item t=\"Calendar\" id=\"ui70\"><enabled>1</enabled><ps>0</ps>" + values +
           "<subitems>" + entries + "</subitems></item>";
}

std::string Entry(const std::string& values) {
    return "<cal-item t=\"events\"><title>Entry</title>" + values + "</cal-item>";
}

// An entry of the tag types named (several separated by "</v><v>").
std::string Types(const std::string& names, const std::string& values = "") {
    return Entry("<event-filter>Selected</event-filter><event-types><v>" + names +
                 "</v></event-types>" + values);
}

// The data objects of the page's calendars, in page order.
std::vector<std::string> CalendarData(const std::string& page) {
    std::vector<std::string> data;
    const std::string call = "initCalendar(";
    for (std::size_t at = page.find(call); at != std::string::npos; at = page.find(call, at)) {
        const std::size_t start = page.find(',', at) + 1;
        std::size_t end = std::min(page.find(call, start), page.find("});</script>", start));
        at = end;
        while (end > start && page[end - 1] != ')')
            --end;
        data.push_back(page.substr(start, end - 1 - start));
    }
    return data;
}

// The events array of a data object.
std::string Events(const std::string& data) {
    const std::size_t start = data.find("'events':[");
    return start == std::string::npos ? data : data.substr(start + 10, data.size() - start - 12);
}

// The page's content and the ready script that starts its calendars, for golden files.
std::string ContentAndScript(const fs::path& page) {
    const std::string text = ReadText(page);
    const std::size_t script = text.find("<script>$(document).ready(");
    std::string golden = Content(page);
    if (script != std::string::npos)
        golden += "\n" + text.substr(script, text.find("</script>", script) + 9 - script) + "\n";
    return golden;
}

class CalendarSite : public BuiltSiteTest {
protected:
    void
    BuildPages(const std::string& pages,
               std::map<std::string, std::string> edits = std::map<std::string, std::string>{}) {
        edits[PageMarker] = pages + PageMarker;
        edits[SampleCalendar] = SampleCalendarOff;
        Build(edits);
        ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
        EXPECT_EQ(site.Build().LogErrors(), 0) << log;
    }
};

TEST_F(CalendarSite, MonthWithEventsAndDayWithoutAreGolden) {
    BuildPages(Page("calendar",
                    Calendar("<title>Family days</title><show-title>1</show-title>"
                             "<caption>Births, marriages and deaths</caption><range>Month</range>"
                             "<name-option>Full Name</name-option>",
                             Types("Birth</v><v>Marriage") +
                                 Types("Death", "<show-label>0</show-label>"))) +
               Page("today", Calendar("<range>Day</range>",
                                      Entry("<flag-label>Emigrant</flag-label><flag-include>1"
                                            "</flag-include><flag-values>Z</flag-values>"))));
    ExpectGolden(ContentAndScript(site.Output() / "calendar.htm"), "custom-calendar-month.htm");
    ExpectGolden(ContentAndScript(site.Output() / "today.htm"), "custom-calendar-no-events.htm");
    EXPECT_TRUE(fs::exists(site.Output() / "calendar.js"));
}

// One build, one calendar per case; each is checked on its own data object.
TEST_F(CalendarSite, SelectionCases) {
    struct Case {
        const char* name;
        std::string entries;
        std::vector<std::string> present, absent;
        int events;
    };
    const std::string johanBorn =
        "{\"m\":3,\"d\":12,\"p\":[[0,1,1,\"Johan \\xD6berg\"]],\"n\":\"born 1850\"}";
    const std::vector<Case> cases = {
        {"no entries", "", {}, {}, 0},
        // Living people (Bo, born 1 January 1935) and a marriage with a living partner (Åke
        // and Ruth) are not shown; nor are a free-text date, an event of the other data set
        // and a deleted event: 43 of the 58 events.
        {"all types",
         Entry("<event-filter>All</event-filter>"),
         {johanBorn, "\"n\":\"married 1877\""},
         {"Bo ", "Ruth", "\"worked", "Adam", "1800"},
         43},
        // No type chosen: every type the site shows, as for "All".
        {"selected, none chosen",
         Entry("<event-filter>Selected</event-filter>"),
         {johanBorn},
         {},
         43},
        // Emigrants only: the deaths of Erik, Hanna and Olof, in date order.
        {"flag",
         Types("Death", "<flag-label>Emigrant</flag-label><flag-include>1</flag-include>"
                        "<flag-values>Y</flag-values>"),
         {"{\"m\":11,\"d\":11,\"p\":[[0,1,5,\"Erik \\xD6berg\"]],\"n\":\"died 1945\"},{\"m\":12,"
          "\"d\":24,"},
         {},
         3},
        // Entries one after the other: an event two entries select is listed twice.
        {"two entries", Types("Burial") + Types("Burial"), {"\"n\":\"buried 1920\""}, {}, 2},
    };
    std::string items;
    for (const Case& c : cases)
        items += Calendar("", c.entries);
    BuildPages(Page("calendar", items));
    const std::string page = ReadText(site.Output() / "calendar.htm");
    EXPECT_EQ(Occurrences(page, "<script src=\"calendar.js\"></script>"), 1) << page;
    const std::vector<std::string> data = CalendarData(page);
    ASSERT_EQ(data.size(), cases.size()) << page;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string events = Events(data[i]);
        EXPECT_EQ(Occurrences(events, "{\"m\":"), c.events) << c.name << "\n" << events;
        for (const std::string& part : c.present)
            EXPECT_NE(events.find(part), std::string::npos) << c.name << ": " << part << "\n"
                                                            << events;
        for (const std::string& part : c.absent)
            EXPECT_EQ(events.find(part), std::string::npos) << c.name << ": " << part << "\n"
                                                            << events;
    }
    EXPECT_EQ(Events(data[1]), Events(data[2]));
    EXPECT_TRUE(data[0].starts_with(
        "{\"range\":\"Month\",\"filetype\":\"htm\",\"stringNoEvents\":\"No events this month\","
        "\"days\":[\"Sunday\",\"Monday\","))
        << data[0];
    EXPECT_NE(data[0].find("'months':[\"January\",\"February\","), std::string::npos) << data[0];
}

// The family project with a given name that holds a quote and "<", a tag type label that holds
// a quote, "<" and "\", middle names for Karl, a burial known to the month, a birth known only
// about, Maria's part in her marriage not primary, and a marriage of Erik (an emigrant) with a
// person whose record is deleted.
std::string VariedFamily() {
    std::string text = FamilyDescriptionText();
    const std::vector<std::pair<std::string, std::string>> edits = {
        {"\n1 | Johan | 0\n", "\n1 | Jo\"h<b>n\\ | 0\n"},
        {"\n5 | Karl | 0\n", "\n5 | Karl Johan Gustav | 0\n"},
        {"| buried | 0 |", "| bur\"ied <\\ | 0 |"},
        {"56 | 5 | 1 | 0 | 119200110030000000000 |", "56 | 5 | 1 | 0 | 119200100030000000000 |"},
        {"3 | 1 | 2 | 0 | 118551120030000000000 |", "3 | 1 | 2 | 0 | 118551120020000000000 |"},
        {"\n2 | 45 | 00001 | T |", "\n2 | 45 | 00001 | F |"},
    };
    for (const auto& [find, with] : edits)
        text = ReplaceOnce(text, find, with);
    return AddRows(text, "G",
                   "59 | 3 | 29 | 5 | 119100202030000000000 | 119100202030000000000 | 1 | 1 | \n");
}

// The calendars of the tests below, each test's on a page of its own (urls of different lengths
// give different page ids), built once over the varied project.
const std::map<std::string, std::string>& VariedCalendarPages() {
    static const std::map<std::string, std::string> pages = {
        {"esc", Calendar("<date-format>Aaaa d Mmm yyy</date-format>", Types("Burial</v><v>Birth"))},
        {"names", Calendar("", Types("Birth")) +
                      Calendar("<name-option>full name</name-option>", Types("Birth")) +
                      Calendar("<name-option>Full Name</name-option>", Types("Birth"))},
        {"flag", Calendar("", Types("Marriage", "<flag-label>Emigrant</flag-label>"
                                                "<flag-include>0</flag-include><flag-values>Y"
                                                "</flag-values>"))},
        {"primary", Calendar("", Types("Marriage")) +
                        Calendar("", Types("Marriage", "<primary-only>1</primary-only>"))},
    };
    return pages;
}

// The site file edits that put the pages of calendars in place of the sample calendar page.
std::map<std::string, std::string> CalendarPages(const std::string& pages,
                                                 const std::string& primaryTagsOnly) {
    return {{PageMarker, pages + PageMarker},
            {SampleCalendar, SampleCalendarOff},
            {Setting("Primary Tags Only", "0"), Setting("Primary Tags Only", primaryTagsOnly)}};
}

class CalendarVariedSite : public SharedBuiltSite<CalendarVariedSite> {
public:
    static std::unique_ptr<BuildSite> Prepare() {
        auto site = std::make_unique<BuildSite>("proj\\family__.pjc", "1", VariedFamily());
        std::string pages;
        for (const auto& [url, calendars] : VariedCalendarPages())
            pages += Page(url, calendars);
        site->EditSdf(CalendarPages(pages, "0"));
        return site;
    }

protected:
    // The data objects of the calendars on the page of that url.
    std::vector<std::string> Calendars(const std::string& url) const {
        EXPECT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
        return CalendarData(ReadText(site.Output() / (url + ".htm")));
    }
};

TEST_F(CalendarVariedSite, NamesAndNotesAreEscapedAndDatesNotExactAreFormatted) {
    const std::vector<std::string> data = Calendars("esc");
    ASSERT_EQ(data.size(), 1u);
    const std::string& events = data[0];
    // The burial known to the month has day 0 and the formatted date in its note.
    EXPECT_NE(events.find("{\"m\":1,\"d\":0,\"p\":[[0,1,1,\"Jo\\\"h\\x3Cb>n \\xD6berg\"]],"
                          "\"n\":\"bur\\\"ied \\x3C\\x5C Jan 1920\"}"),
              std::string::npos)
        << events;
    EXPECT_NE(events.find("\"n\":\"born circa 20 Nov 1855\""), std::string::npos) << events;
    EXPECT_EQ(events.find('<'), std::string::npos) << events;
}

TEST_F(CalendarVariedSite, MiddleNamesAreInitialsUnlessFullNamesAreAsked) {
    const std::vector<std::string> data = Calendars("names");
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(data[0].find("Karl Johan Gustav"), std::string::npos) << data[0];
    EXPECT_NE(data[0].find("\"Karl J"), std::string::npos) << data[0];
    EXPECT_NE(data[1].find("\"Karl Johan Gustav \\xD6berg\""), std::string::npos) << data[1];
    EXPECT_EQ(data[1], data[2]);
}

// The flag test of an entry: a principal whose record cannot be read does not pass it, so the
// marriage of the deleted person and Erik, who fails the test, is not shown.
TEST_F(CalendarVariedSite, PrincipalThatCannotBeLoadedFailsTheFlagTest) {
    const std::vector<std::string> data = Calendars("flag");
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].find("\"m\":2,\"d\":2"), std::string::npos) << data[0];
    // Marriages of people who pass are shown.
    EXPECT_NE(data[0].find("\"n\":\"married 1877\""), std::string::npos) << data[0];
}

TEST_F(CalendarVariedSite, PrimaryOnlyFromTheEntryOrTheSite) {
    const std::string marriage1877 = "\"n\":\"married 1877\"";
    const std::vector<std::string> data = Calendars("primary");
    ASSERT_EQ(data.size(), 2u);
    EXPECT_NE(data[0].find(marriage1877), std::string::npos) << data[0];
    EXPECT_EQ(data[1].find(marriage1877), std::string::npos) << data[1];
}

// The site's option, which needs a build of its own.
TEST(CalendarPrimaryTagsSite, SiteOptionMakesEveryEntryPrimaryOnly) {
    BuildSite site{"proj\\family__.pjc", "1", VariedFamily()};
    site.EditSdf(CalendarPages(Page("calendar", Calendar("", Types("Marriage"))), "1"));
    ASSERT_TRUE(site.Open()) << site.Out();
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Log();
    const std::vector<std::string> data = CalendarData(ReadText(site.Output() / "calendar.htm"));
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].find("\"n\":\"married 1877\""), std::string::npos) << data[0];
    EXPECT_NE(data[0].find("\"n\":\"married 1904\""), std::string::npos) << data[0];
}

} // namespace
