/*
 * Follows flag-event items from the site document to the tags they produce. The fixture appends
 * items to the document, and each CQVFlagEvent is loaded from one item together with the fixture's
 * person loader. Because Evaluate takes no person, LoadPerson has to move that shared loader
 * first. A passing Evaluate leaves its texts in the event's fields, from which the tags are then
 * filled. The last test runs the whole path: virtual tag types are set up, the events are loaded,
 * and tags are built for a person.
 */
#include "foundation/XML_Utilities.h"
#include "narrative/CQVFlagEvent.h"
#include "narrative/FlagEvents.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVSiteDocuments.h"
#include "tests/narrative/PrivacyProject.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The tags a person entry gets for a person, as the event list adds them: one for each flag
// event whose test the person passes; none for a person outside the data set.
std::vector<CTMGTag> FlagTags(const std::vector<std::unique_ptr<CQVFlagEvent>>& events,
                              CTMGPersonLoader& persons, int32_t person) {
    std::vector<CTMGTag> tags;
    // Moves the loader that the events were loaded with, so Evaluate below sees this person. A
    // person who cannot be loaded ends here with an empty list, before an event could test whoever
    // was loaded earlier.
    if (!persons.LoadPerson(person))
        return tags;
    // The tags keep the order of the events. A tag is added only after Evaluate has passed,
    // because a failing event still holds the texts of the last person who passed.
    for (const auto& event : events)
        if (event->Evaluate())
            tags.emplace_back().FieldsFromFlagEvent(event->TagFields(), person);
    return tags;
}

using Children = std::vector<std::pair<const char*, std::string>>;

// Flag values of the privacy project's PRIVATE flag: 1, 2, 3, 4, 6 N; 5, 7 Y; 12 y.
class FlagEventTest : public testing::Test {
protected:
    // The loader and the tag types are filled here, since each Load call in the tests is handed
    // both.
    void SetUp() override {
        persons.OpenTable(project.Db);
        tagTypes.LoadTags(project.Db, nullptr, "");
    }
    // A "Flag Event" item under "Flags.Flag Events" of the site document.
    XmlNode AddItem(const Children& children) {
        XmlNode list = project.Sdf.Documents().Values().SelectFirst(
            XmlNode(), "//s[n='Flags']/p[n='Flag Events']");
        // Each call appends another item to the same list, so items add up within a test and the
        // build test finds its events in the order of its calls.
        XmlNode item = list.AddElement("item");
        item.SetAttribute("t", "Flag Event");
        for (const auto& [name, text] : children)
            item.AddElement(name, text);
        return item;
    }
    // The order of the entries matters: the build test changes "enabled" as entry 1 and "label" as
    // entry 5 by position. A new entry belongs at the end, or those indexes have to move with it.
    static Children Item(const std::string& include, const std::string& role,
                         const std::string& memo, const std::string& sentence) {
        return {{"title", "Secret"},
                {"enabled", "1"},
                {"flag-label", "Private"},
                {"flag-include", include},
                {"flag-values", "Y"},
                {"label", "Secret"},
                {"role", role},
                {"memo", memo},
                {"sentence", sentence},
                {"date", "119000101030000000000"},
                {"sort-date", "119000101030000000000"}};
    }
    // Evaluates the event for the person; "-" when the flag fails.
    std::string Memo(CQVFlagEvent& event, int32_t person) {
        // Loading comes first because Evaluate tests the person the loader holds. A memo that is
        // itself "-" would look like a failed flag, so no case uses one.
        EXPECT_TRUE(persons.LoadPerson(person));
        return event.Evaluate() ? event.Memo : "-";
    }

    // Declared first and therefore destroyed last, after the loader that was opened on its
    // database.
    PrivacyProject project;
    CTMGPersonLoader persons;
    CTMGTagTypes tagTypes;
};

TEST_F(FlagEventTest, MemosQuoteOrTranslateTheFlagValue) {
    struct Case {
        const char* name;
        const char* include;
        std::string memo;
        std::map<int32_t, std::string> memos;
    };
    std::string seventeen, sixteenTexts;
    // One table more than the sixteen that are replaced. Person 1 has N, so each replaced table
    // gives "n": sixteen of them, followed by the last table unchanged.
    for (int i = 0; i < 17; ++i)
        seventeen += "[FLAG-VALUE:]Y,k,N,n[:FLAG-VALUE]";
    for (int i = 0; i < 16; ++i)
        sixteenTexts += "n";
    // The include settings select who passes: "1" wants the listed Y, "0" wants anything but Y,
    // and "2" takes everybody. Values are compared by case, so person 12 with y fails "1" and
    // finds no entry under Y in the second case, which leaves "y" as the memo.
    const std::vector<Case> cases = {
        {"the value itself", "1", "[:FLAG-VALUE:]", {{5, "Y"}, {1, "-"}, {12, "-"}}},
        {"a value table; a value without text stays",
         "2",
         "[FLAG-VALUE:]Y, Yes, N, No[:FLAG-VALUE]",
         {{5, "Yes"}, {1, "No"}, {12, "y"}}},
        {"two tables side by side, markers in any case",
         "2",
         "[FLAG-VALUE:]Y,a,N,b[:FLAG-VALUE][flag-value:]Y,c,N,d[:Flag-Value] [:flag-value:]",
         {{5, "ac Y"}, {1, "bd N"}}},
        {"a seventeenth table stays as text",
         "0",
         seventeen,
         {{1, sixteenTexts + "[FLAG-VALUE:]Y,k,N,n[:FLAG-VALUE]"}, {5, "-"}}},
        {"an unfinished table stays as text",
         "2",
         "[FLAG-VALUE:]Y,a [:FLAG-VALUE:]",
         {{5, "[FLAG-VALUE:]Y,a Y"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQVFlagEvent event(project.Db);
        // The event is loaded from the item just added, so the items left by earlier cases play no
        // part.
        event.Load(AddItem(Item(c.include, "", c.memo, "[M]")), persons, tagTypes);
        for (const auto& [person, memo] : c.memos)
            EXPECT_EQ(Memo(event, person), memo) << "person " << person;
    }
}

TEST_F(FlagEventTest, TablesAreNumberedAcrossRoleMemoAndSentence) {
    CQVFlagEvent event(project.Db);
    // The role's table is 0 and the memo's 1, as a place-holder typed into the role shows.
    event.Load(AddItem(Item("1", "[FLAG-VALUE:]Y,Keeper[:FLAG-VALUE] [:FLAG-DEFINITION-1:]",
                            "[FLAG-VALUE:]Y,Kept[:FLAG-VALUE]",
                            "[P] was a [FLAG-VALUE:]Y,secret[:FLAG-VALUE]")),
               persons, tagTypes);
    ASSERT_TRUE(persons.LoadPerson(5));
    ASSERT_TRUE(event.Evaluate());
    // Person 5 has Y, so table 0 gives "Keeper". The place-holder then brings in the text of table
    // 1, "Kept", although that table was written in the memo.
    EXPECT_EQ(event.Role, "Keeper Kept");
    EXPECT_EQ(event.Memo, "Kept");
    EXPECT_EQ(event.Sentence, "[P] was a secret");
    EXPECT_EQ(event.Title, "Secret");
    EXPECT_EQ(event.TagDate, "119000101030000000000");
    // A failing person leaves the last values in place.
    ASSERT_TRUE(persons.LoadPerson(1));
    EXPECT_FALSE(event.Evaluate());
    EXPECT_EQ(event.Memo, "Kept");
}

TEST_F(FlagEventTest, ItemsWithoutAFlagOrWithAnUnknownFlag) {
    CQVFlagEvent none(project.Db);
    // Without a flag-label, Load succeeds and Evaluate then fails, even for person 5, whose flag
    // is Y.
    none.Load(AddItem({{"title", "None"}, {"enabled", "1"}, {"label", "Secret"}}), persons,
              tagTypes);
    EXPECT_EQ(Memo(none, 5), "-");
    CQVFlagEvent unknown(project.Db);
    try {
        unknown.Load(AddItem({{"title", "Odd"}, {"flag-label", "Nope"}}), persons, tagTypes);
        // Reached only when Load does not throw. Without it a missing error would let the test
        // pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), -210);
        EXPECT_EQ(e.Description(), "Invalid Flag Label 'Nope' in Flag Events entry Odd");
    }
}

TEST_F(FlagEventTest, TheBuildAddsATagForEachPassingEvent) {
    AddItem(Item("1", "Keeper", "[:FLAG-VALUE:]", "[P] kept a secret"));
    Children acceptAll = Item("2", "", "[FLAG-VALUE:]Y,Yes,N,No[:FLAG-VALUE]", "[M]");
    // Entry 5 is the label. A label of its own gives this item its own tag type, while the item
    // after it shares "Secret" with the first.
    acceptAll[5].second = "Checked";
    AddItem(acceptAll);
    Children sameLabel = Item("1", "", "again", "[M]");
    AddItem(sameLabel);
    Children disabled = Item("2", "", "off", "[M]");
    // Entry 1 is "enabled". This item would accept everybody, so its absence below is due to this
    // switch alone.
    disabled[1].second = "0";
    disabled[5].second = "Disabled";
    AddItem(disabled);

    // The types are set up before the events are loaded, so that each event's EType can be
    // compared with the type found under its label.
    FlagEvents::Flags_AddVirtualTagTypes(project.Sdf, tagTypes);
    const int32_t secret = tagTypes.FindTypeByLabel("Secret");
    const int32_t checked = tagTypes.FindTypeByLabel("Checked");
    ASSERT_GT(secret, 0);
    ASSERT_GT(checked, 0);
    EXPECT_NE(secret, checked);
    EXPECT_EQ(tagTypes.GetGroup(secret), CTMGTagTypes::GroupOther);
    // Zero is the answer for a label without a type; a disabled item creates none.
    EXPECT_EQ(tagTypes.FindTypeByLabel("Disabled"), 0);
    // Set up again, the types are not doubled.
    FlagEvents::Flags_AddVirtualTagTypes(project.Sdf, tagTypes);
    EXPECT_EQ(tagTypes.FindTypeByLabel("Secret"), secret);

    const auto events = FlagEvents::Flags_LoadEvents(project.Sdf, project.Db, persons, tagTypes);
    // Four items were added and the disabled one is left out.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]->EType, secret);
    EXPECT_EQ(events[1]->EType, checked);
    EXPECT_EQ(events[2]->EType, secret);

    // Person 5 has Y, which passes both items that include Y as well as the one that accepts
    // everybody, so there are three tags.
    std::vector<CTMGTag> tags = FlagTags(events, persons, 5);
    ASSERT_EQ(tags.size(), 3u);
    // Refers into the vector, which is assigned anew further down; it must not be used after that.
    const CTMGTag& tag = tags[0];
    EXPECT_EQ(tag.TagTType, secret);
    EXPECT_EQ(tag.TagType, CTMGTag::KindEvent);
    EXPECT_EQ(tag.Relation, CTMGTag::RelEvent);
    EXPECT_EQ(tag.TagGroup, CTMGTagTypes::GroupOther);
    EXPECT_EQ(tag.Label, "Secret");
    EXPECT_EQ(tag.Per1, 5);
    EXPECT_EQ(tag.Per2, 0);
    EXPECT_EQ(tag.Memo, "Y");
    EXPECT_EQ(tag.Role, "Keeper");
    EXPECT_EQ(tag.Sentence, "[P] kept a secret");
    EXPECT_EQ(tag.TagDate, "119000101030000000000");
    EXPECT_TRUE(tag.Primary);
    EXPECT_FALSE(tag.Witness);
    EXPECT_EQ(tags[1].Memo, "Yes");

    // Person 1's flag fails both Include items; the accept-all item still applies.
    tags = FlagTags(events, persons, 1);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].Memo, "No");
    EXPECT_EQ(tags[0].Per1, 1);
    // Nobody outside the data set.
    EXPECT_TRUE(FlagTags(events, persons, 8).empty());
}

} // namespace
