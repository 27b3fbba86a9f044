/*
 * Checks whom CTMGWitnessList takes from an event, under which role and in what order. Build
 * writes the settings, loads the people filter and the tables, and creates the virtual witnesses
 * and the list from them; Load then reads one event and returns the list as text. Build must come
 * first, because the list does not exist before it. The expected texts show the effect of the
 * privacy settings and of the relatives added as virtual witnesses.
 */
#include "narrative/CTMGWitnessList.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CQVVirtualWitnesses.h"
#include "tests/narrative/PrivacyProject.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTagTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Settings = std::vector<std::pair<const char*, const char*>>;

// The events of the privacy project: 1 Carl's birth, 2 the marriage of Anders and Berit, 3
// Gun's birth, 4 the marriage of Carl and Dora, 5 Eva's occupation.
class WitnessListTest : public testing::Test {
protected:
    // The settings must be stored before LoadPeople and the constructor of CQVVirtualWitnesses get
    // the project's Sdf. A setting written after Build needs a new object, as one of the tests
    // below shows.
    void Build(const Settings& settings) {
        for (const auto& [name, value] : settings)
            project.Sdf.SetValue(name, value);
        filter->LoadPeople(project.Sdf, project.Db);
        events->OpenTable(project.Db);
        persons->OpenTable(project.Db);
        tagTypes->LoadTags(project.Db, nullptr, "");
        virtuals = std::make_shared<CQVVirtualWitnesses>(project.Sdf, filter, persons, tagTypes);
        list = std::make_unique<CTMGWitnessList>(filter, events, tagTypes, virtuals);
    }
    // The list as "person ROLE P|W", entries joined by ", ".
    std::string Load(int32_t event) {
        // LoadTag replaces what an earlier event left in the list, so a test can load several
        // events in a row.
        list->LoadTag(event, 0);
        std::string text;
        for (int32_t i = 0; i < list->Count(); ++i)
            text += (i ? ", " : "") + std::to_string(list->PersonAt(i)) + " " + list->RoleAt(i) +
                    (list->IsWitnessAt(i) ? " W" : " P");
        return text;
    }

    // Declared first and therefore destroyed last, after the loaders and the list that were set up
    // from it.
    PrivacyProject project;
    std::shared_ptr<CQVPeopleFilter> filter = std::make_shared<CQVPeopleFilter>();
    std::shared_ptr<CTMGEventLoader> events = std::make_shared<CTMGEventLoader>();
    std::shared_ptr<CTMGPersonLoader> persons = std::make_shared<CTMGPersonLoader>();
    std::shared_ptr<CTMGTagTypes> tagTypes = std::make_shared<CTMGTagTypes>();
    std::shared_ptr<CQVVirtualWitnesses> virtuals;
    std::unique_ptr<CTMGWitnessList> list;
};

TEST_F(WitnessListTest, KeepsOnlyPeopleWhoseNamesMayBeShown) {
    // Defaults: living people (Carl, Dora, Gun) are limited; limited principals of births and
    // marriages and limited witnesses are not named, limited parents are.
    Build({{"Birth of Child.Enabled", "1"}});
    // Carl is hidden; the father is a witness already; the mother joins as a virtual witness,
    // although the witness rows follow the child's row.
    EXPECT_EQ(Load(1), "6 00002 W, 1 00002 W, 2 MOTHER W");
    // Person 3 is Carl, the child of this birth. IndexOf answers -1 for someone who is not in the
    // list.
    EXPECT_EQ(list->IndexOf(3), -1);
    EXPECT_EQ(Load(2), "1 00001 P, 2 00001 P, 6 00002 W");
    // Gun, whose sex is unknown, is hidden; the limited parents are named as parents.
    EXPECT_EQ(Load(3), "6 00002 W, 3 FATHER W, 4 MOTHER W");
    // Both principals, Carl and Dora, are limited and drop out, so only the witness of the
    // marriage is left.
    EXPECT_EQ(Load(4), "6 GODPARENT W");
    EXPECT_EQ(Load(5), "5 00001 P, 12 00002 W");
    EXPECT_TRUE(list->IsLoaded());
    EXPECT_EQ(list->IndexOf(12), 1);
}

TEST_F(WitnessListTest, ExcludedPeopleNeverReachTheList) {
    Build({{"Birth of Child.Enabled", "1"},
           {"People.Exclude Living", "1"},
           {"People.Flag Label", "Private"},
           {"People.Flag Operator", "Exclude"},
           {"People.Flag Values", "Y"}});
    const std::set<int32_t> excluded = {3, 4, 5, 7};
    // Confirmed before the events are read, since the loop below would prove nothing about people
    // the filter does not exclude.
    for (int32_t person : excluded)
        ASSERT_TRUE(filter->IsExcluded(person)) << person;
    for (int32_t event = 1; event <= 5; ++event) {
        list->LoadTag(event, 0);
        for (int32_t i = 0; i < list->Count(); ++i)
            EXPECT_FALSE(excluded.count(list->PersonAt(i)))
                << "event " << event << " names " << list->PersonAt(i);
    }
    // With the defaults this birth also names 3 as father and 4 as mother. Being limited still
    // lets a parent be named, being excluded does not.
    EXPECT_EQ(Load(3), "6 00002 W");
}

TEST_F(WitnessListTest, RolesAreComparedInUpperCase) {
    Build({});
    Load(4);
    // The list holds the role as GODPARENT, and the requested text matches in any mix of letter
    // case.
    const CSetLong godparents = list->PeopleWithRole("godParent");
    ASSERT_EQ(godparents.Count(), 1);
    EXPECT_EQ(godparents.Item(0), 6);
    // The principals of event 4 carry this role but are hidden, so nobody is found. In event 2
    // both principals are shown and the count is 2.
    EXPECT_EQ(list->PeopleWithRole("00001").Count(), 0);
    Load(2);
    EXPECT_EQ(list->PeopleWithRole("00001").Count(), 2);
}

TEST_F(WitnessListTest, VirtualWitnessesCanBeLeftOut) {
    Build({{"Birth of Child.Enabled", "1"}});
    // The switch takes effect at the next load; neither the list nor the virtual witnesses have to
    // be built again.
    list->SetIncludeVirtualWitnesses(false);
    EXPECT_EQ(Load(1), "6 00002 W, 1 00002 W");
    list->SetIncludeVirtualWitnesses(true);
    EXPECT_EQ(Load(1), "6 00002 W, 1 00002 W, 2 MOTHER W");
}

TEST_F(WitnessListTest, NoVirtualWitnessesUnlessTheKindIsEnabledWithALabel) {
    // Labels filled (the defaults) but the kind not enabled.
    Build({{"Birth of Child.Enabled", "yes"}});
    // The value "yes" does not enable a kind, whereas "1" does in the other tests.
    EXPECT_FALSE(virtuals->Active());
    EXPECT_FALSE(virtuals->KindEnabled(0));
    // A label is given only for an enabled kind, so the default text stays unseen here. For the
    // same reason the mother is missing from event 1 below.
    EXPECT_EQ(virtuals->RoleLabel(0, "M", "M"), "");
    EXPECT_EQ(Load(1), "6 00002 W, 1 00002 W");

    // Enabled, every label empty.
    Settings empty = {{"Birth of Child.Enabled", "1"}};
    for (const char* name : {"Birth of Child.Father of Son", "Birth of Child.Father of Daughter",
                             "Birth of Child.Father of Child", "Birth of Child.Mother of Son",
                             "Birth of Child.Mother of Daughter", "Birth of Child.Mother of Child"})
        empty.emplace_back(name, "");
    for (const auto& [name, value] : empty)
        project.Sdf.SetValue(name, value);
    // The object made by Build was created before these settings, so a second one is needed to see
    // them. With six empty labels the enabled kind counts as not enabled.
    CQVVirtualWitnesses none(project.Sdf, filter, persons, tagTypes);
    EXPECT_FALSE(none.Active());
    EXPECT_FALSE(none.KindEnabled(0));
    EXPECT_FALSE(none.KindEnabled(5));
}

TEST_F(WitnessListTest, RoleLabelsByKindAndSexes) {
    Build({{"Death of Parent.Enabled", "1"},
           {"Death of Parent.Daughter of Mother", "Grieving daughter"},
           {"Death of Spouse.Enabled", "1"},
           {"Death of Spouse.Wife of Husband", "Widow"},
           {"Death of Spouse.Husband of Wife", ""},
           {"Marriage of Child.Enabled", "1"},
           {"Marriage of Child.Mother of Child", "Proud mother"}});
    // The first sex is that of the witness and the second that of the event's principal: kind 3
    // with F and F reads the label "Daughter of Mother", and kind 4 with F and M reads "Wife of
    // Husband".
    EXPECT_EQ(virtuals->RoleLabel(3, "F", "F"), "Grieving daughter");
    // A witness of unknown sex falls back to the label for a child, which is still at its default.
    EXPECT_EQ(virtuals->RoleLabel(3, "?", "M"), "Child");
    EXPECT_EQ(virtuals->RoleLabel(4, "F", "M"), "Widow");
    // This label was set to empty above. The next call has no label for another reason: a man with
    // a male principal fits neither of the two spouse labels.
    EXPECT_EQ(virtuals->RoleLabel(4, "M", "F"), "");
    EXPECT_EQ(virtuals->RoleLabel(4, "M", "M"), "");
    // A child whose sex is neither M nor F takes the label "Mother of Child".
    EXPECT_EQ(virtuals->RoleLabel(1, "F", "x"), "Proud mother");
    EXPECT_EQ(virtuals->RoleLabel(0, "F", "F"), "");
    // No label comes back for 7, although KindEnabled accepts that flag below. The two methods do
    // not cover the same range of numbers.
    EXPECT_EQ(virtuals->RoleLabel(7, "F", "F"), "");
    for (int32_t flag : {1, 3, 4, 5, 6, 7})
        EXPECT_TRUE(virtuals->KindEnabled(flag)) << flag;
    for (int32_t flag : {0, 2, 8, -1})
        EXPECT_FALSE(virtuals->KindEnabled(flag)) << flag;
    EXPECT_TRUE(virtuals->Active());
    // Marriages and deaths collect nothing for the witness list.
    EXPECT_EQ(Load(2), "1 00001 P, 2 00001 P, 6 00002 W");
}

TEST_F(WitnessListTest, MissingEventsLimitsAndTheLoaderSetting) {
    Build({{"Birth of Child.Enabled", "1"}});
    // Set before the load to show afterwards that LoadTag leaves the loader's own setting as it
    // found it.
    events->SetSkipExcludedWitnesses(true);
    // An event that does not exist gives an empty list, yet the list counts as loaded. IsLoaded
    // tells that LoadTag has run, not that it found anything, and only Reset takes it back.
    EXPECT_EQ(Load(99), "");
    EXPECT_TRUE(list->IsLoaded());
    EXPECT_TRUE(events->SkipExcludedWitnesses());
    list->Reset();
    EXPECT_FALSE(list->IsLoaded());

    // The five entries beyond the limit are dropped without an error, so a caller learns of it
    // only from the count.
    for (int i = 0; i < CTMGWitnessList::MaxEntries + 5; ++i)
        list->AddPerson(i, "r", false);
    EXPECT_EQ(list->Count(), CTMGWitnessList::MaxEntries);
    for (int i = 0; i < CQVVirtualWitnesses::MaxWitnesses + 5; ++i)
        virtuals->AddWitness(i, "father");
    EXPECT_EQ(virtuals->Count(), CQVVirtualWitnesses::MaxWitnesses);
    // AddWitness stores the role in upper case, which matches the form that roles have in the
    // witness list.
    EXPECT_EQ(virtuals->RoleAt(0), "FATHER");

    // A list without a people filter takes nobody from an event.
    CTMGWitnessList bare;
    bare.LoadTag(1, 0);
    EXPECT_TRUE(bare.IsLoaded());
    EXPECT_EQ(bare.Count(), 0);
}

} // namespace
