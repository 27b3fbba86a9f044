/*
 * Tests the custom index pages of a generated family site, from the date keys and thresholds up to
 * whole builds. Plain tests call the static date functions directly, while the fixture tests put
 * index items on the Home page, run a build and then read the pages, the log and golden files.
 * Tests that change settings or people build a site of their own, and those that only read share
 * one that is built once. In both fixtures the build must have completed before a page is looked
 * at, so the tests assert the outcome first.
 */
#include "tests/sitebuild/BuildFixture.h"

#include "items/CQVUCustomIndex.h"
#include "items/CQVUserItemFactory.h"
#include "narrative/CQVPeopleFilter.h"
#include "pages/CQVCustomIndexes.h"
#include "platform/base/QVError.h"
#include "sitebuild/BuildParts.h"
#include "sitebuild/CQVBuild.h"
#include "sitedef/XmlDoc.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// A "Custom Index" item of subtype st with the values given.
std::string IndexItem(const std::string& id, const std::string& st, const std::string& values) {
    // The id doubles as the url, so the item "karl" is written to karl.htm, and the title "Index
    // karl" is what the log shows. The values go in as raw XML, so a caller has to escape its own
    // text.
    return "<item t=\"Custom Index\" st=\"" + st + "\" id=\"" + id + "\"><title>Index " + id +
           "</title><url>" + id + "</url><enabled>1</enabled>" + values + "</item>";
}

// The family project with some person-table fields changed: by person number, the column
// (as the description's "$" table names them) and its new value.
std::string FamilyWith(const std::map<int, std::map<std::string, std::string>>& changes) {
    std::istringstream in(ReadText(fs::path(QV_SOURCE_DIR) / "tests/fixtures/family.tmgdesc"));
    // The order must match the cells of the "$" table, because a name's position here picks the
    // cell to change. The count matters too: a row with any other number of cells is copied
    // unchanged.
    const std::vector<std::string> columns = {
        "PER_NO", "REF_ID", "FATHER",   "MOTHER",   "SEX",      "LIVING",   "PBIRTH",
        "PDEATH", "DSID",   "EMIGRANT", "RESEARCH", "ANCE_INT", "DESC_INT", "LAST_EDIT"};
    std::string out, line, table;
    while (std::getline(in, line)) {
        // The table name holds for all rows up to the next "table " line, so rows of other tables
        // with numeric first cells are not touched.
        if (line.starts_with("table "))
            table = line.substr(6);
        std::vector<std::string> cells;
        // Splits at each " | " without trimming. The last cell runs to the end of the line, so a
        // line with no bar gives one cell.
        for (std::size_t start = 0;;) {
            const std::size_t bar = line.find(" | ", start);
            cells.push_back(line.substr(start, bar == std::string::npos ? bar : bar - start));
            if (bar == std::string::npos)
                break;
            start = bar + 3;
        }
        // Only person rows start with a digit. The test keeps the heading row and blank lines away
        // from std::stoi, which would throw on them.
        if (table == "$" && cells.size() == columns.size() && !cells[0].empty() &&
            std::isdigit(static_cast<unsigned char>(cells[0][0]))) {
            auto person = changes.find(std::stoi(cells[0]));
            if (person != changes.end()) {
                // A column name that is not in the list changes nothing and gives no message, so a
                // misspelt one shows up only as a test that sees the old data. An empty value
                // becomes a single blank cell.
                for (const auto& [column, value] : person->second)
                    for (std::size_t c = 0; c < columns.size(); ++c)
                        if (columns[c] == column)
                            cells[c] = value.empty() ? " " : value;
                line.clear();
                // Joining with the same separator that split the row keeps its number of cells, so
                // the changed description still has the layout of the fixture.
                for (std::size_t c = 0; c < cells.size(); ++c)
                    line += (c ? " | " : "") + cells[c];
            }
        }
        out += line + "\n";
    }
    return out;
}

// Fixture for tests that need their own settings, people or build step. Build() fills outcome and
// log, and Page() can be used only after it, since site is null until then.
class CustomIndexBuild : public ::testing::Test {
protected:
    // Builds the family site (with the project changes) whose Home page holds children.
    void Build(const std::string& children, const std::map<std::string, std::string>& edits = {},
               const std::map<int, std::map<std::string, std::string>>& changes = {}) {
        site = std::make_unique<BuildSite>("proj\\family__.pjc", "1",
                                           changes.empty() ? "" : FamilyWith(changes));
        // Works on a copy because the Home page edit is added to it. That edit is set last, so an
        // entry for HomeEnd in the caller's edits would be replaced.
        std::map<std::string, std::string> all = edits;
        all[HomeEnd] = "<page-set>Main Page</page-set>" + children + "</item>";
        site->EditSdf(all);
        // A failed assertion here returns from Build() only, not from the test. The outcome then
        // stays NotStarted, which is why each test asserts Completed straight after calling
        // Build().
        ASSERT_TRUE(site->Open()) << site->Out();
        // Runs between opening and making the site, when a test can still set a build step. It has
        // to be assigned before Build() is called.
        if (beforeBuild)
            beforeBuild(site->Build());
        outcome = site->Build().MakeSite(true, true);
        // Taken after MakeSite, so that it holds the messages of the whole run.
        log = site->Log();
    }
    std::string Page(const std::string& name) { return Content(site->Output() / name); }

    std::unique_ptr<BuildSite> site;
    std::function<void(CQVBuild&)> beforeBuild;
    CQVBuild::Outcome outcome = CQVBuild::Outcome::NotStarted;
    std::string log;
};

// Each digit d becomes 9 - d and other characters stay, so 2024 turns into 7975 and "-x" is kept.
// An empty date gets the highest key, 99999999, and so sorts after the real dates.
TEST(CustomIndexKeys, DateKeyInvertsEachDigit) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "99999999"}, {"20240101", "79759898"}, {"19991231", "80008768"}, {"2024-x", "7975-x"}};
    for (const auto& [date, key] : cases) {
        EXPECT_EQ(CQVCustomIndexes::Indexes_GetKeyForDate(date), key) << date;
        // The empty date is left out because it does not come back: its key is all nines, which
        // inverts to eight zeros.
        if (*date) {
            EXPECT_EQ(CQVCustomIndexes::Indexes_GetKeyForDate(key), date) << "twice gives it back";
        }
    }
    // A later date gives a smaller key, so it sorts first.
    EXPECT_LT(CQVCustomIndexes::Indexes_GetKeyForDate("20240102"),
              CQVCustomIndexes::Indexes_GetKeyForDate("20240101"));
}

TEST(CustomIndexThreshold, DateFromPeriodsOrFixedDate) {
    struct Case {
        const char* values;
        // The current day is passed in, so the expected dates do not depend on when the test runs.
        year_month_day today;
        const char* threshold;
    };
    // Months count as 30.4375 days taken from the day of the month. Eight months are 243.5 days:
    // 10 - 243.5 = -233.5 rounds to -234, which counted from October 2024 is 9 February, while 11
    // - 243.5 = -232.5 rounds to -232, which is 11 February. So one day's difference in today
    // moves the threshold by two. Fixed dates are month/day/year, also when since-type is absent,
    // and day 00 means the last day of the month before. 5000 weeks are 35000 days, above the
    // 16-bit limit of 32767.
    const Case cases[] = {
        {"<since-type>Number of Days</since-type><periods>0</periods>", 2024y / 5 / 7, "20240507"},
        {"<since-type>Number of Days</since-type><periods>10</periods>", 2024y / 3 / 5, "20240224"},
        {"<since-type>Number of Weeks</since-type><periods>2</periods>", 2024y / 1 / 5, "20231222"},
        // 31 - 30.4375 = 0.5625 rounds to day 1; halves go to the even neighbour.
        {"<since-type>Number of Months</since-type><periods>1</periods>", 2024y / 3 / 31,
         "20240301"},
        {"<since-type>Number of Months</since-type><periods>8</periods>", 2024y / 10 / 10,
         "20240209"},
        {"<since-type>Number of Months</since-type><periods>8</periods>", 2024y / 10 / 11,
         "20240211"},
        {"<since>12/25/2020</since>", 2024y / 1 / 5, "20201225"},
        {"<since-type>Fixed Date</since-type><since>03/00/2021</since>", 2024y / 1 / 5, "20210228"},
        // Far more weeks than a 16-bit offset holds: clamped into the past, never wrapped into
        // the future.
        {"<since-type>Number of Weeks</since-type><periods>5000</periods>", 2024y / 1 / 5,
         "19280309"},
        {"<since-type>Number of Months</since-type><periods>99999999</periods>", 2024y / 1 / 5,
         "00010101"},
    };
    for (const Case& c : cases) {
        const XmlDoc doc = XmlDoc::FromString(std::string("<item>") + c.values + "</item>", "t");
        EXPECT_EQ(CQVUCustomIndex::GetThresholdDate(doc.Root(), c.today), c.threshold) << c.values;
    }
    // A count that is not a number, a date that cannot be read and an item with neither value must
    // all throw, rather than give some default date.
    for (const char* bad : {"<since-type>Number of Days</since-type><periods>four</periods>",
                            "<since>yesterday</since>", ""}) {
        const XmlDoc doc = XmlDoc::FromString(std::string("<item>") + bad + "</item>", "t");
        EXPECT_THROW(CQVUCustomIndex::GetThresholdDate(doc.Root(), 2024y / 1 / 5), QVError) << bad;
    }
}

// The family site with the custom indexes of the tests that read only their own index pages and
// the log, on its Home page, built once.
class CustomIndexSite : public SharedBuiltSite<CustomIndexSite> {
public:
    // Only prepares the site text; the tests find the build already done. All these indexes live
    // in one site and one log, so each needs its own id, and a check of the log must name the
    // index or person it is about.
    static std::unique_ptr<BuildSite> Prepare() {
        auto site = std::make_unique<BuildSite>();
        // UnknownFlagLabelIsLoggedAndGivesAnEmptyIndex
        std::string children = IndexItem("nothing", "0",
                                         "<contents>Nobody.</contents><flag-label>No Such Flag"
                                         "</flag-label><flag-include>1</flag-include>"
                                         "<flag-values>Y</flag-values>");
        // PersonsEventsAsSentences
        children += IndexItem("karl", "2", "<subjectid>3</subjectid><namelinks>1</namelinks>") +
                    IndexItem("ghost", "2", "<subjectid>999</subjectid>");
        // EventsByDateInTheSitesDateFormat
        children += IndexItem("weddings", "3",
                              "<event-filter>selected</event-filter><event-types><v>Marriage</v>"
                              "<v>Divorce</v></event-types>") +
                    IndexItem("everything", "3", "<event-filter>all</event-filter>");
        site->EditSdf({{HomeEnd, "<page-set>Main Page</page-set>" + children + "</item>"}});
        return site;
    }

protected:
    std::string Page(const std::string& name) { return Content(site.Output() / name); }
};

// Checks an including flag index against a golden file, then separately the points that a
// regenerated golden file could hide.
TEST_F(CustomIndexBuild, FlagIndexWithSurnameHeadings) {
    // Emigrants are Erik, Hanna (with her married name) and Olof Öberg; Bo, living, is flagged
    // too: he is listed without any date.
    Build(IndexItem("emigrants", "0",
                    "<description>Who left</description><contents>They left Sweden.</contents>"
                    "<flag-label>EMIGRANT</flag-label><flag-include>1</flag-include>"
                    "<flag-values>Y</flag-values><non-primary>1</non-primary>"
                    "<surnames>1</surnames>"),
          {}, {{19, {{"EMIGRANT", "Y"}}}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string page = Page("emigrants.htm");
    ExpectGolden(page, "custom-index-flag.htm");
    // The angle brackets ask for the whole text of an element, so a longer name that contains "Bo"
    // does not count.
    EXPECT_TRUE(Contains(page, ">Bo<")) << page;
    EXPECT_FALSE(Contains(page, "1935")) << "a living person's dates stay hidden";
    EXPECT_TRUE(Contains(log, "Making custom index Index emigrants")) << log;
    EXPECT_TRUE(Contains(log, "Custom Index Pages")) << log;
    // The Home page links to the index page.
    EXPECT_TRUE(Contains(Page("index.htm"), "emigrants.htm")) << Page("index.htm");
}

// The label is given in lower case while the project's column is EMIGRANT, so this also relies on
// labels matching in any case. Karl is person 3, whose flag is emptied here.
TEST_F(CustomIndexBuild, FlagIndexExcludingValuesAndPrimaryNamesOnly) {
    // Without flag-include "1" the listed values are left out; everyone else with a page (an
    // empty flag too) is listed, once, by the primary name. A surname repeat of 0 is taken as
    // one heading per surname.
    Build(IndexItem("stayed", "0",
                    "<flag-label>emigrant</flag-label><flag-values>Y</flag-values>"
                    "<surnames>1</surnames>"),
          {{Setting("Name Index Surname Repeat", "50"), Setting("Name Index Surname Repeat", "0")}},
          {{3, {{"EMIGRANT", ""}}}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string page = Page("stayed.htm");
    EXPECT_TRUE(Contains(page, ">Karl<")) << "an empty flag passes an exclusion";
    for (const char* left : {">Erik<", ">Hanna<", ">Olof<", "Adam"})
        EXPECT_FALSE(Contains(page, left)) << left;
    // Öberg is the surname to watch: a repeat of 0 taken literally could start a new heading after
    // any number of names, so exactly one heading and no "(continued)" are expected.
    EXPECT_EQ(Occurrences(page, "<dt>Öberg</dt>"), 1) << page;
    EXPECT_EQ(Occurrences(page, "(continued)"), 0) << page;
}

// With a short surname repeat a long group repeated its heading in one list ("Öberg
// (continued)" twice in one <dl>): each repeat starts a list of its own.
TEST_F(CustomIndexBuild, NoListNamesATermTwice) {
    Build(
        IndexItem("stayed", "0",
                  "<flag-label>emigrant</flag-label><flag-values>Y</flag-values>"
                  "<surnames>1</surnames>"),
        {{Setting("Name Index Surname Repeat", "50"), Setting("Name Index Surname Repeat", "2")}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string page = Page("stayed.htm");
    // Without at least two continued headings on the page, the loop below would pass without
    // having tested anything.
    ASSERT_GE(Occurrences(page, "<dt>Öberg (continued)</dt>"), 2) << page;
    // Takes each list from its "<dl" to the next "</dl>" and counts within that piece only.
    // Searching on from at + 1 steps past the list just checked.
    for (std::size_t at = page.find("<dl"); at != std::string::npos;
         at = page.find("<dl", at + 1)) {
        const std::string list = page.substr(at, page.find("</dl>", at) - at);
        EXPECT_LE(Occurrences(list, "<dt>Öberg (continued)</dt>"), 1) << list;
    }
}

TEST_F(CustomIndexSite, UnknownFlagLabelIsLoggedAndGivesAnEmptyIndex) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    // The log is HTML, so quotation marks in a message are looked for as &quot;.
    EXPECT_TRUE(Contains(log, "<strong>Warning</strong> Custom Index &quot;Index nothing&quot;"))
        << log;
    EXPECT_TRUE(Contains(log, "&quot;No Such Flag&quot; names no flag")) << log;
    const std::string page = Page("nothing.htm");
    // The introductory text shows that the page itself was written, and the missing "<dl" that no
    // empty list was put on it.
    EXPECT_TRUE(Contains(page, "Nobody.")) << page;
    EXPECT_FALSE(Contains(page, "<dl")) << page;
}

// With a threshold of 20240101, the two dates of 20240315 and the one of 20240201 pass, while
// 20231231 misses by a single day. Max is 4, so the limit also bounds how many other people of the
// fixture can appear.
TEST_F(CustomIndexBuild, LastEditedNewestFirstUnderDateHeadings) {
    // Two people edited on one day share its heading in name order; an empty date is never
    // listed; the limit keeps the newest.
    Build(IndexItem("recent", "1",
                    "<since-type>Fixed Date</since-type><since>01/01/2024</since><max>4</max>"),
          {},
          {{3, {{"LAST_EDIT", "20240315"}}},
           {1, {{"LAST_EDIT", "20240315"}}},
           {5, {{"LAST_EDIT", "20240201"}}},
           {2, {{"LAST_EDIT", ""}}},
           {4, {{"LAST_EDIT", "20231231"}}}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string page = Page("recent.htm");
    ExpectGolden(page, "custom-index-last-edited.htm");
    // The since value 01/01/2024 appears here in the yyyymmdd form in which the edit dates are
    // stored.
    EXPECT_TRUE(Contains(log, "Last Edited Index Threshold Date=20240101")) << log;
    EXPECT_LT(page.find("<dt>15 March 2024</dt>"), page.find("<dt>1 February 2024</dt>")) << page;
    EXPECT_FALSE(Contains(page, "Maria")) << "empty date";
    EXPECT_FALSE(Contains(page, "Anna")) << "before the threshold";
}

TEST_F(CustomIndexSite, PersonsEventsAsSentences) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    ExpectGolden(Page("karl.htm"), "custom-index-person.htm");
    // A subject that does not exist is reported in the log and does not stop the build, since
    // karl.htm comes from the same run.
    EXPECT_TRUE(Contains(log, "Indexes_MakeCustomPerson: Person 999 not found")) << log;
    EXPECT_TRUE(fs::exists(site.Output() / "ghost.htm")) << "the page is still written";
}

TEST_F(CustomIndexSite, EventsByDateInTheSitesDateFormat) {
    // Marriages and divorces by date; those with a living principal are left out.
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    // Stops here when the page is missing, so that the checks below do not fail on a page that was
    // never written.
    ASSERT_TRUE(fs::exists(site.Output() / "weddings.htm")) << log;
    const std::string page = Page("weddings.htm");
    ExpectGolden(page, "custom-index-events-by-date.htm");
    EXPECT_TRUE(Contains(page, "Date=1 June 1877, Type=Marriage")) << page;
    // The stored form has a 1 in front of yyyymmdd, so 1 June 1877 is 118770601. Finding it would
    // mean that the date had skipped the site's format.
    EXPECT_FALSE(Contains(page, "118770601")) << "never the stored value";
    EXPECT_FALSE(Contains(page, "1944")) << "Ruth is living";
    const std::string all = Page("everything.htm");
    // The filter "all" comes without a list of event types, so several unrelated types have to
    // turn up.
    for (const char* type : {"Type=Birth", "Type=Death", "Type=Marriage", "Type=Burial"})
        EXPECT_TRUE(Contains(all, type)) << type;
}

TEST_F(CustomIndexBuild, ContentItemStandsOutsideTheLinkList) {
    // A link, the index in the page and another link: the index is not written into the open
    // list of links, and the page texts of the item join the page.
    Build("<item t=\"Link\" id=\"ui94\"><enabled>1</enabled><title>Surnames</title>"
          "<url>surname_index</url></item>" +
              IndexItem("inpage", "0",
                        "<item-class>Content Item</item-class><contents>Our emigrants:</contents>"
                        "<flag-label>Emigrant</flag-label><flag-include>1</flag-include>"
                        "<flag-values>Y</flag-values><sidebar>Side note</sidebar>") +
              "<item t=\"Link\" id=\"ui95\"><enabled>1</enabled><title>Names</title>"
              "<url>master_index</url></item>",
          {{Setting("Layout", "Standard"), Setting("Layout", "Sidebar")}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_FALSE(fs::exists(site->Output() / "inpage.htm")) << "no page of its own";
    const std::string home = Page("index.htm");
    ExpectGolden(home, "custom-index-content-item.htm");
    // The name index list marks where the item's content starts; the next checks look backwards
    // from it.
    const std::size_t dl = home.find("<dl class=\"nameindex\">");
    ASSERT_NE(dl, std::string::npos) << home;
    // Needed before the comparison below: a missing "</ul>" gives npos, the largest value, and
    // would pass it.
    EXPECT_NE(home.rfind("</ul>", dl), std::string::npos) << home;
    // The last "</ul>" before the index must come after the last "<ul", which means that the list
    // of links was closed first. With no "<ul" at all the right side is npos and the check fails,
    // so the first link must really have opened a list.
    EXPECT_GT(home.rfind("</ul>", dl), home.rfind("<ul", dl)) << home;
    // Searches the whole file as read from disk instead of the text that Page() returns.
    EXPECT_TRUE(Contains(ReadText(site->Output() / "index.htm"), "Side note"));
}

TEST_F(CustomIndexBuild, PersonPageListsTheFlagIndexesOfItsGroup) {
    Build(IndexItem("emigrants", "0",
                    "<flag-label>Emigrant</flag-label><flag-include>1</flag-include>"
                    "<flag-values>Y</flag-values><group>Lists</group>"
                    "<link-text>Emigrants of the family</link-text>"));
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    // One file holds several people, so positions in its text decide whose entry the link belongs
    // to.
    const std::string pages = ReadText(site->Output() / "g0" / "p1.htm");
    const std::size_t erik = pages.find("id=\"i5\"");
    const std::size_t karl = pages.find("id=\"i3\"");
    ASSERT_NE(erik, std::string::npos);
    ASSERT_NE(karl, std::string::npos);
    const std::size_t link = pages.find("Emigrants of the family");
    ASSERT_NE(link, std::string::npos) << pages;
    // Searches back from the link to the opening tag of the list around it. The golden text then
    // runs to the end of the next "</div>", whose 6 characters are added.
    const std::size_t list = pages.rfind("<div class=\"qv-list qv-im\">", link);
    ASSERT_NE(list, std::string::npos) << pages;
    ExpectGolden(pages.substr(list, pages.find("</div>", link) + 6 - list),
                 "custom-index-person-list.htm");
    EXPECT_GT(link, erik) << "Erik is an emigrant";
    EXPECT_EQ(pages.find("Emigrants of the family"), link) << "listed for Erik only on page 1";
}

TEST_F(CustomIndexBuild, ExcludedPersonIsExcludedAgainWhenHisEntryFails) {
    // Erik is left out by the people flag filter; his entry shows him for a while, and fails
    // half-way through. He must be left out of everything written afterwards.
    bool failed = false;
    // Stays -1 if the step below never runs, so the check at the end cannot pass by accident.
    int32_t stateAfter = -1;
    // The lambdas hold references to the two locals above, which works because Build() runs the
    // step before this test returns.
    beforeBuild = [&](CQVBuild& build) {
        build.SetStep(BuildStep::CustomIndexes, [&](CQVBuild& b) {
            // A copy, so the failing sentence function set below serves only the index object made
            // here and not the rest of the build.
            CQVCustomIndexes::Services services = b.Parts()->Steps.Indexes;
            services.EventSentence = [](const CTMGTag&, CTMGPersonLoader&) -> std::string {
                throw QVError(5, "disk full", "test");
            };
            CQVCustomIndexes indexes(b, b.Parts()->PageContext, services);
            // at() throws when no item is selected, and the handler below does not catch that kind
            // of exception, so an empty selection is not mistaken for the expected failure.
            XmlNode item = b.Site().SelectUserItems("Custom Index", true, false, "").at(0);
            try {
                indexes.Indexes_MakeCustomPerson(item);
            } catch (const QVError&) {
                failed = true;
            }
            // Read straight after the failure, before later steps of the build could change the
            // state and hide a missing reset.
            stateAfter = b.Parts()->PeopleFilter->State(5);
        });
    };
    // The people filter excludes everyone whose Emigrant flag is Y, and Erik, person 5, is one of
    // them. The index item names him as its subject all the same, which is what brings him into
    // view for a time.
    Build(IndexItem("erik", "2", "<subjectid>5</subjectid>"),
          {{"<p><n>Flag Label</n><v/></p>", Setting("Flag Label", "Emigrant")},
           {Setting("Flag Operator", "Include"), Setting("Flag Operator", "Exclude")},
           {"<p><n>Flag Values</n><v/></p>", Setting("Flag Values", "Y")}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    // Proves that the entry did fail. Had it gone through, the state below would say nothing about
    // recovery from an error.
    ASSERT_TRUE(failed);
    EXPECT_EQ(stateAfter, CQVPeopleFilter::ES);
    // (A source's title, "Letter from Erik to Hanna", names him too: his name is looked for.)
    for (const auto& entry : fs::recursive_directory_iterator(site->Output()))
        if (entry.path().extension() == ".htm") {
            const std::string page = ReadText(entry.path());
            // Looks for the forms in which a page would print his name, since "Erik" alone also
            // occurs in the source title. The second string is cut in two because a hex escape
            // takes in every hex digit that follows: \x96 joined to "berg" would swallow the b and
            // the e.
            for (const char* name : {">Erik<",
                                     "Erik \xC3\x96"
                                     "berg",
                                     "berg, Erik"})
                EXPECT_FALSE(Contains(page, name)) << entry.path() << " " << name;
        }
}

} // namespace
