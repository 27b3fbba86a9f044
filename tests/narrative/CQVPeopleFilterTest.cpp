/*
 * Checks who is included on a site, whose details are limited, and on which page each person
 * lands. LoadPeople reads the settings and the database and gives each person a state; excluded
 * people get a negative code in place of a page. A numbering method then hands out pages to the
 * included people, following PageSize, MaxPages and PageStatic, which must be set before it runs.
 * Only after that do NextPage, FirstPage and Pages describe real pages. Table-driven tests make a
 * new project for each case, since settings would otherwise stay behind.
 */
#include "narrative/CQVPeopleFilter.h"
#include "platform/base/QVError.h"
#include "tests/narrative/PrivacyProject.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Settings = std::vector<std::pair<const char*, const char*>>;
// The states combine two independent answers: IS and IL are included, ES and EL excluded; IL and
// EL have limited details, IS and ES full ones.
constexpr int32_t IS = CQVPeopleFilter::IS, IL = CQVPeopleFilter::IL, ES = CQVPeopleFilter::ES,
                  EL = CQVPeopleFilter::EL;

// GoogleTest creates a new fixture object for each test, so the project and the filter start
// unloaded every time.
class PeopleFilterTest : public testing::Test {
protected:
    // The settings have to be stored first, because LoadPeople reads them to work out the states.
    void Load(const Settings& settings) {
        for (const auto& [name, value] : settings)
            project.Sdf.SetValue(name, value);
        filter.LoadPeople(project.Sdf, project.Db);
    }
    std::map<int32_t, int32_t> States(std::initializer_list<int32_t> people) const {
        std::map<int32_t, int32_t> states;
        for (int32_t person : people)
            states[person] = filter.State(person);
        return states;
    }
    // Collects the pages in a map, so that one comparison covers the whole group and a failure
    // prints all of it.
    std::map<int32_t, int32_t> Pages(std::initializer_list<int32_t> people) const {
        std::map<int32_t, int32_t> pages;
        for (int32_t person : people)
            pages[person] = filter.PersonPage(person);
        return pages;
    }

    PrivacyProject project;
    CQVPeopleFilter filter;
};

// People of the fixture: 1, 2, 5, 6 dead; 3 and 7 living; 4 living "?"; 5 and 7 flagged
// PRIVATE Y, 12 flagged with a lower-case y; 8 belongs to another data set, 9 is deleted, 10
// and 11 do not exist.
struct ClassifyCase {
    const char* name;
    Settings settings;
    std::map<int32_t, int32_t> states; // of people 1..7 and 12
    std::map<int32_t, int32_t> pages;  // exclusion codes; 0 for everybody else
    // Counts the included people: 8 by default, and 5 once the living 3, 4 and 7 are excluded.
    int32_t records;
};

TEST_F(PeopleFilterTest, ClassifiesLivingExcludedAndFlaggedPeople) {
    // Living is tested before the flag: person 7 is both living and flagged, and gets -1 rather
    // than -2. For the Flag settings, Include keeps only people with a listed value, so an empty
    // list keeps nobody, while Exclude with an empty list removes nobody. For the Limit settings,
    // Include names the people to limit and Exclude spares them: with Exclude and Y only person 5
    // keeps full details, as 7 is living and limited anyway. Flag labels match in either case,
    // flag values do not.
    const std::vector<ClassifyCase> cases = {
        {"defaults: living people limited, nobody excluded",
         {},
         {{1, IS}, {2, IS}, {3, IL}, {4, IL}, {5, IS}, {6, IS}, {7, IL}, {12, IS}},
         {},
         8},
        {"exclude living: living and unknown excluded and still limited",
         {{"People.Exclude Living", "1"}},
         {{1, IS}, {2, IS}, {3, EL}, {4, EL}, {5, IS}, {6, IS}, {7, EL}, {12, IS}},
         {{3, -1}, {4, -1}, {7, -1}},
         5},
        {"flag exclude Y: a living flagged person keeps the living code; y is not Y",
         {{"People.Exclude Living", "1"},
          {"People.Flag Label", "private"},
          {"People.Flag Operator", "Exclude"},
          {"People.Flag Values", "Y"}},
         {{1, IS}, {2, IS}, {3, EL}, {4, EL}, {5, ES}, {6, IS}, {7, EL}, {12, IS}},
         {{3, -1}, {4, -1}, {5, -2}, {7, -1}},
         4},
        {"flag include with no values excludes everybody",
         {{"People.Limit Details for Living People", "0"},
          {"People.Flag Label", "Private"},
          {"People.Flag Operator", "Include"},
          {"People.Flag Values", ""}},
         {{1, ES}, {2, ES}, {3, ES}, {4, ES}, {5, ES}, {6, ES}, {7, ES}, {12, ES}},
         {{1, -2}, {2, -2}, {3, -2}, {4, -2}, {5, -2}, {6, -2}, {7, -2}, {12, -2}},
         0},
        {"flag exclude with no values excludes nobody",
         {{"People.Flag Label", "Private"}, {"People.Flag Operator", "Exclude"}},
         {{1, IS}, {2, IS}, {3, IL}, {4, IL}, {5, IS}, {6, IS}, {7, IL}, {12, IS}},
         {},
         8},
        {"limit flag alone: living people no longer limited",
         {{"People.Limit Details for Living People", "0"},
          {"People.Limit Label", "Private"},
          {"People.Limit Operator", "Include"},
          {"People.Limit Values", "Y"}},
         {{1, IS}, {2, IS}, {3, IS}, {4, IS}, {5, IL}, {6, IS}, {7, IL}, {12, IS}},
         {},
         8},
        {"limit living and limit flag: a living person is limited whatever the flag says",
         {{"People.Limit Label", "Private"},
          {"People.Limit Operator", "Exclude"},
          {"People.Limit Values", "Y"}},
         {{1, IL}, {2, IL}, {3, IL}, {4, IL}, {5, IS}, {6, IL}, {7, IL}, {12, IL}},
         {},
         8},
        {"\"<none>\" is no flag",
         {{"People.Flag Label", "<none>"}, {"People.Limit Label", "<none>"}},
         {{1, IS}, {2, IS}, {3, IL}, {4, IL}, {5, IS}, {6, IS}, {7, IL}, {12, IS}},
         {},
         8},
    };
    for (const ClassifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrivacyProject fresh;
        for (const auto& [name, value] : c.settings)
            fresh.Sdf.SetValue(name, value);
        CQVPeopleFilter people;
        people.LoadPeople(fresh.Sdf, fresh.Db);
        // The highest person number in the data set, and so the last one the table covers.
        EXPECT_EQ(people.HighValue, 12);
        EXPECT_EQ(people.Records, c.records);
        for (const auto& [person, state] : c.states) {
            EXPECT_EQ(people.State(person), state) << "person " << person;
            EXPECT_EQ(people.IsIncluded(person), state == IS || state == IL) << person;
            EXPECT_EQ(people.IsExcluded(person), state == ES || state == EL) << person;
            EXPECT_EQ(people.IsLimited(person), state == IL || state == EL) << person;
            EXPECT_EQ(people.HasFullDetails(person), state == IS || state == ES) << person;
            // No page has been numbered yet, so anyone missing from the expected map must have 0,
            // and only excluded people carry a code.
            const auto page = c.pages.find(person);
            EXPECT_EQ(people.PersonPage(person), page == c.pages.end() ? 0 : page->second)
                << "person " << person;
        }
        // Numbers without a record in the data set stay included with full details.
        for (int32_t person : {8, 9, 10, 11})
            EXPECT_EQ(people.State(person), IS) << person;
    }
}

// The start of the message tells which of the two filters has the wrong label.
TEST_F(PeopleFilterTest, AFlagLabelThatNoFlagHasStopsTheLoad) {
    for (const auto& [setting, message] :
         {std::pair{"People.Flag Label", "Include/Exclude filter: No TMG flag with name 'Nope'"},
          std::pair{"People.Limit Label", "Limit Details filter: No TMG flag with name 'Nope'"}}) {
        PrivacyProject fresh;
        fresh.Sdf.SetValue(setting, "Nope");
        CQVPeopleFilter people;
        try {
            people.LoadPeople(fresh.Sdf, fresh.Db);
            ADD_FAILURE() << "no error for " << setting;
        } catch (const QVError& e) {
            EXPECT_EQ(e.Number(), -1);
            EXPECT_EQ(e.Description(), message);
            EXPECT_NE(e.Source().find("CQVPeopleFilter.SetFlagFilters"), std::string::npos);
        }
        // A flag's field name is not its label.
        fresh.Sdf.SetValue(setting, "PUBLISH");
        // The label that works is "Publish on Site", as the test of static pages uses it. The same
        // filter object is loaded again here after a failed load.
        EXPECT_THROW(people.LoadPeople(fresh.Sdf, fresh.Db), QVError);
    }
}

TEST_F(PeopleFilterTest, ShowNameFollowsTheSettingsOfEachState) {
    // The last two letters of each name setting give the state it applies to, so ChildNameIS
    // concerns only people in state IS. With the limit for living people switched off, person 3 is
    // excluded but keeps full details, while person 5 is both excluded and limited through the
    // Private flag.
    Load({{"People.Exclude Living", "1"},
          {"People.Flag Label", "Private"},
          {"People.Flag Operator", "Exclude"},
          {"People.Flag Values", "Y"},
          {"People.Limit Details for Living People", "0"},
          {"People.Limit Label", "Private"},
          {"People.Limit Operator", "Include"},
          {"People.Limit Values", "Y"},
          {"People.ChildNameIS", "0"},
          {"People.ChildLifeIS", "1"},
          {"People.PrincipalBdbIL", "1"},
          {"People.WitnessES", "True"},
          {"People.WitnessEL", "-1"},
          {"People.ParentNameEL", "no"},
          {"People.ParentLifeEL", "1"}});
    // 1 IS, 5 EL (flagged, so excluded and limited), 3 ES (living, not flagged).
    ASSERT_EQ(filter.State(1), IS);
    ASSERT_EQ(filter.State(5), EL);
    ASSERT_EQ(filter.State(3), ES);
    EXPECT_FALSE(filter.ShowName(1, CQVPeopleFilter::ChildName));
    EXPECT_FALSE(filter.ShowName(1, CQVPeopleFilter::ChildLife)); // follows ChildName
    EXPECT_TRUE(filter.ShowName(1, CQVPeopleFilter::PersonImage));
    // These two settings are "True" and "-1": both count as yes, like "1".
    EXPECT_TRUE(filter.ShowName(3, CQVPeopleFilter::Witness));
    EXPECT_TRUE(filter.ShowName(5, CQVPeopleFilter::Witness));
    EXPECT_FALSE(filter.ShowName(5, CQVPeopleFilter::ParentName)); // not a Boolean: hidden
    EXPECT_TRUE(filter.ShowName(5, CQVPeopleFilter::ParentLife));  // no rule joins the two
    for (int32_t person : {1, 3, 5}) {
        // Neither DnaName nor PersonImage was set, so these are the defaults: the first is shown
        // in all three states, the second only for person 1.
        EXPECT_TRUE(filter.ShowName(person, CQVPeopleFilter::DnaName)) << person;
        EXPECT_EQ(filter.ShowName(person, CQVPeopleFilter::PersonImage), person == 1) << person;
    }
    // Groups: birth, death and burial; marriage and divorce; everything else.
    EXPECT_TRUE(filter.ShowNameForGroup(1, 6));
    for (int32_t group : {4, 5, 9})
        EXPECT_EQ(CQVPeopleFilter::GroupToContext(group), CQVPeopleFilter::PrincipalBdb);
    for (int32_t group : {6, 7})
        EXPECT_EQ(CQVPeopleFilter::GroupToContext(group), CQVPeopleFilter::PrincipalMarr);
    // A group number the method does not know, such as 99, falls into the remaining context and is
    // no error.
    for (int32_t group : {1, 2, 8, 10, 99})
        EXPECT_EQ(CQVPeopleFilter::GroupToContext(group), CQVPeopleFilter::PrincipalOther);
    // PrincipalBdb was switched on only for state IL, so it does not help person 5, who is in EL.
    EXPECT_FALSE(filter.ShowNameForGroup(5, 4));
    EXPECT_FALSE(filter.ShowNameForGroup(3, 6));
}

TEST_F(PeopleFilterTest, LimitedPrincipalsAreNamedOnlyWhereTheSettingsAllow) {
    // Only one setting is given, so the other answers show the defaults for a limited person:
    // ParentName is shown, while Witness and the other two principal contexts are hidden.
    Load({{"People.PrincipalBdbIL", "1"}});
    ASSERT_EQ(filter.State(3), IL);
    EXPECT_TRUE(filter.ShowNameForGroup(3, 4));
    EXPECT_FALSE(filter.ShowNameForGroup(3, 6));
    EXPECT_FALSE(filter.ShowNameForGroup(3, 99));
    EXPECT_FALSE(filter.ShowName(3, CQVPeopleFilter::Witness));
    EXPECT_TRUE(filter.ShowName(3, CQVPeopleFilter::ParentName));
}

TEST_F(PeopleFilterTest, NumbersOutsideTheTableAreNobodyOrAnError) {
    // Before loading nobody can be asked about.
    EXPECT_THROW((void)filter.IsIncluded(1), QVError);
    EXPECT_THROW((void)filter.ShowName(1, CQVPeopleFilter::Witness), QVError);
    Load({});
    // Numbers outside the table are treated in different ways. IsIncluded and IsExcluded take zero
    // and negative numbers as nobody, PersonPage answers 0 on both sides of the table, and a
    // number above HighValue makes State and IsIncluded throw. HasFullDetails throws for a
    // negative number too.
    EXPECT_FALSE(filter.IsIncluded(0));
    EXPECT_TRUE(filter.IsExcluded(0));
    EXPECT_FALSE(filter.IsIncluded(-4));
    EXPECT_EQ(filter.PersonPage(13), 0);
    EXPECT_EQ(filter.PersonPage(-1), 0);
    try {
        (void)filter.State(13);
        ADD_FAILURE() << "no error";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), 9);
    }
    EXPECT_THROW((void)filter.IsIncluded(13), QVError);
    EXPECT_THROW((void)filter.HasFullDetails(-1), QVError);
    // Contexts and states are checked as well as people: 10 is no context here, and 4 in the next
    // line is no state.
    EXPECT_THROW((void)filter.ShowName(1, 10), QVError);
    EXPECT_THROW(filter.SetState(1, 4), QVError);
    // A caller may set a state and restore it.
    filter.SetState(1, EL);
    EXPECT_FALSE(filter.IsIncluded(1));
    filter.SetState(1, IS);
    EXPECT_TRUE(filter.IsIncluded(1));
}

TEST_F(PeopleFilterTest, StaticPagesComeFromTheID) {
    // Only IDs 5, 150 and 420 (people 1, 2 and 3) are published.
    Load({{"People.Flag Label", "Publish on Site"},
          {"People.Flag Operator", "Include"},
          {"People.Flag Values", "Y"}});
    filter.PageSize = 100;
    filter.PageStatic = true;
    // The page follows from the ID alone, as (ID - 1) / PageSize + 1: ID 5 gives page 1, ID 150
    // page 2 and ID 420 page 5. Person 4 keeps the exclusion code and person 8, from another data
    // set, stays at 0.
    filter.NumberPagesByID(project.Db);
    EXPECT_EQ(Pages({1, 2, 3, 4, 8}),
              (std::map<int32_t, int32_t>{{1, 1}, {2, 2}, {3, 5}, {4, -2}, {8, 0}}));
    // Pages 3 and 4 have nobody on them, so 5 follows 2. Asking from an empty page gives 0, as
    // does asking from the last page or from beyond it.
    EXPECT_EQ(filter.NextPage(1), 2);
    EXPECT_EQ(filter.NextPage(2), 5);
    EXPECT_EQ(filter.NextPage(5), 0);
    EXPECT_EQ(filter.NextPage(3), 0);
    EXPECT_EQ(filter.NextPage(1000), 0);
    EXPECT_EQ(filter.FirstPage(), 1);
    // Pages is the highest page number in use and not a count: only three pages have people here.
    EXPECT_EQ(filter.Pages, 5);

    // A page limit stops the numbering before the first page beyond it.
    CQVPeopleFilter limited;
    limited.LoadPeople(project.Sdf, project.Db);
    limited.PageSize = 100;
    limited.PageStatic = true;
    // ID 420 belongs on page 5, which is above the limit, so person 3 gets 0 although included.
    // The last page in use is then 2.
    limited.MaxPages = 4;
    limited.NumberPagesByID(project.Db);
    EXPECT_EQ(limited.PersonPage(2), 2);
    EXPECT_EQ(limited.PersonPage(3), 0);
    EXPECT_EQ(limited.Pages, 2);
}

struct FillCase {
    const char* name;
    Settings settings;
    int32_t pageSize;
    int32_t maxPages;
    std::map<int32_t, int32_t> pages;
    // Compared with Pages after numbering; 0 means that no page was filled.
    int32_t lastPage;
    // With nobody included the expected value is 12, the same as HighValue, so it is a page number
    // only when Pages is above 0.
    int32_t firstPage;
};

TEST_F(PeopleFilterTest, FilledPagesTakePageSizePeopleInIDOrder) {
    // With living people excluded: 1 (ID 5), 5 (ID 8), 6 (ID 9), 12 (ID 12), 2 (ID 150).
    const Settings noLiving = {{"People.Exclude Living", "1"}};
    // The flag also takes out person 5, which leaves 1, 6, 12 and 2 in the order of their IDs.
    const Settings four = {{"People.Exclude Living", "1"},
                           {"People.Flag Label", "Private"},
                           {"People.Flag Operator", "Exclude"},
                           {"People.Flag Values", "Y"}};
    // With two a page, people 1 and 5 share page 1, 6 and 12 page 2, and 2 is alone on page 3.
    // 2147483647 is the largest 32-bit value and so means no limit. People beyond the page limit
    // get 0, which keeps them apart from excluded people with their negative codes. The last case
    // gives no operator, and the outcome is that of Include with an empty list.
    const std::vector<FillCase> cases = {
        {"five people, two a page",
         noLiving,
         2,
         2147483647,
         {{1, 1}, {5, 1}, {6, 2}, {12, 2}, {2, 3}, {3, -1}},
         3,
         1},
        {"four people, two a page", four, 2, 2147483647, {{1, 1}, {6, 1}, {12, 2}, {2, 2}}, 2, 1},
        {"one a page", noLiving, 1, 2147483647, {{1, 1}, {5, 2}, {2, 5}}, 5, 1},
        {"page limit 1", noLiving, 2, 1, {{1, 1}, {5, 1}, {6, 0}, {12, 0}, {2, 0}}, 1, 1},
        {"page size 0 counts as 1", noLiving, 0, 2147483647, {{1, 1}, {5, 2}, {2, 5}}, 5, 1},
        {"nobody included",
         {{"People.Flag Label", "Private"}, {"People.Flag Values", ""}},
         2,
         2147483647,
         {{1, -2}, {2, -2}},
         0,
         12},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrivacyProject fresh;
        for (const auto& [name, value] : c.settings)
            fresh.Sdf.SetValue(name, value);
        CQVPeopleFilter people;
        people.LoadPeople(fresh.Sdf, fresh.Db);
        // Numbering reads these two fields, so they must be set before it is called.
        people.PageSize = c.pageSize;
        people.MaxPages = c.maxPages;
        people.NumberPagesByID(fresh.Db);
        for (const auto& [person, page] : c.pages)
            EXPECT_EQ(people.PersonPage(person), page) << "person " << person;
        EXPECT_EQ(people.Pages, c.lastPage);
        EXPECT_EQ(people.FirstPage(), c.firstPage);
        // Filling leaves no gaps, unlike static pages, so each page is followed by the next number
        // until the last one gives 0. When no page was filled the loop does not run, and
        // NextPage(0) is 0 too.
        for (int32_t page = 1; page < c.lastPage; ++page)
            EXPECT_EQ(people.NextPage(page), page + 1);
        EXPECT_EQ(people.NextPage(c.lastPage), 0);
    }
}

TEST_F(PeopleFilterTest, SurnameOrderUsesPrimaryNamesOfIncludedPeople) {
    Load({{"People.Exclude Living", "1"}});
    filter.PageSize = 2;
    // A page may end between two people with the same surname: Almgren and the first Berg fill
    // page 1, the second Berg and Ceder page 2, and Dahl starts page 3. The excluded person 3
    // keeps -1.
    filter.NumberPagesBySurname(project.Db);
    // Almgren 2, Berg 1, Berg 5, Ceder 6, Dahl 12; Hugo's other name Aaberg does not count.
    EXPECT_EQ(
        Pages({2, 1, 5, 6, 12, 3, 8}),
        (std::map<int32_t, int32_t>{{2, 1}, {1, 1}, {5, 2}, {6, 2}, {12, 3}, {3, -1}, {8, 0}}));
    EXPECT_EQ(filter.Pages, 3);
    EXPECT_EQ(filter.FirstPage(), 1);
    EXPECT_EQ(filter.NextPage(2), 3);
}

TEST_F(PeopleFilterTest, IndexOrderFillsPagesByThatIndex) {
    Load({{"People.Exclude Living", "1"}});
    filter.PageSize = 3;
    // Three a page puts 12, 1 and 2 on page 1 and leaves 6 and 5 for page 2.
    filter.NumberPagesByIndex(project.Db, "ByBirth");
    // Born 1790 (12), 1850 (1), 1855 (2), 1860 (6), 1880 (5).
    EXPECT_EQ(Pages({12, 1, 2, 6, 5}),
              (std::map<int32_t, int32_t>{{12, 1}, {1, 1}, {2, 1}, {6, 2}, {5, 2}}));
    EXPECT_EQ(filter.Pages, 2);
    // A wrong index name is an error here, whereas NumberPages falls back to the ID order for a
    // sequence it does not know.
    EXPECT_THROW(filter.NumberPagesByIndex(project.Db, "NoSuchTag"), QVError);
}

TEST_F(PeopleFilterTest, TheSiteChoosesTheNumbering) {
    struct Case {
        const char* sequence;
        const char* staticPages;
        int32_t pageSize;
        std::map<int32_t, int32_t> pages; // of people 1 (ID 5), 2 (ID 150), 6 (ID 9)
        int32_t lastPage;
    };
    // Static pages apply only to numbering by ID: "By Surname" and "By Reference Field" fill pages
    // in order even with the setting at "1". With static pages of 100, IDs 5 and 9 share page 1
    // and ID 150 is on page 2. With static pages of 2, the same IDs give 3, 5 and 75, since (150 -
    // 1) / 2 + 1 is 75 in whole numbers.
    const std::vector<Case> cases = {
        {"By TMG ID", "0", 2, {{1, 1}, {6, 2}, {2, 3}}, 3},
        {"By TMG ID", "1", 100, {{1, 1}, {6, 1}, {2, 2}}, 2},
        {"By Surname", "1", 2, {{2, 1}, {1, 1}, {6, 2}}, 3},
        {"By Reference Field", "1", 2, {{1, 1}, {6, 2}, {2, 3}}, 3},
        {"By Death Date", "0", 2, {{1, 1}, {2, 2}, {6, 2}}, 3},
        // A sequence this program does not know numbers as "By TMG ID" does, so that
        // everyone still gets a page (static here, as the file asks).
        {"By Nothing", "1", 2, {{1, 3}, {6, 5}, {2, 75}}, 75},
        {"By Nothing", "0", 2, {{1, 1}, {6, 2}, {2, 3}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sequence) + " " + c.staticPages);
        PrivacyProject fresh;
        fresh.Set({{"People.Exclude Living", "1"},
                   {"Page Sizes.Person Page Sequence", c.sequence},
                   {"Page Sizes.Static Page Assignments", c.staticPages}});
        CQVPeopleFilter people;
        people.LoadPeople(fresh.Sdf, fresh.Db);
        people.PageSize = c.pageSize;
        // Takes the sequence and the static choice from the settings, so the test sets only
        // PageSize itself.
        people.NumberPages(fresh.Sdf, fresh.Db);
        for (const auto& [person, page] : c.pages)
            EXPECT_EQ(people.PersonPage(person), page) << "person " << person;
        EXPECT_EQ(people.Pages, c.lastPage);
    }
}

} // namespace
