#include "tests/sitebuild/BuildFixture.h"

#include "foundation/collation/CTranslateAscii.h"
#include "foundation/collation/CollationText.h"
#include "narrative/CQVPeopleFilter.h"
#include "pages/CQVEventList.h"
#include "pages/CQVEventSentences.h"
#include "pages/CQVPlaceLinks.h"
#include "sitebuild/BuildParts.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceIndex.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGSiteIndex.h"
#include "tmg/CTMGTagTypes.h"
#include "tools/tmgfixture/TMGFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace fs = std::filesystem;

namespace {

// The sample site on the family project with two more birth events of person 26: one without a
// place (number 0), one in Lund (place 2), both without a date, memo or own sentence.
class EventListSite : public ::testing::Test {
protected:
    void SetUp() override {
        std::string text =
            InsertBefore(FamilyDescriptionText(), "\ntable E\n",
                         "59 | 1 | 26 | 0 | 100000000030000000000 | 100000000030000000000 | "
                         "0 | 1 | \n"
                         "60 | 1 | 26 | 0 | 100000000030000000000 | 100000000030000000000 | "
                         "2 | 1 | \n");
        text = InsertBefore(text, "\ntable F\n",
                            "26 | 59 | 00001 | T | 2 | 0 | 1 | \n"
                            "26 | 60 | 00001 | T | 3 | 0 | 1 | \n");
        TMGFixture::WriteProject(TMGFixture::ParseDescription(text, "family+births"),
                                 (site.Folder() / "proj").string());
        ASSERT_TRUE(site.Open()) << site.Out();
        ASSERT_TRUE(site.Build().Options_Load());
        ASSERT_TRUE(site.Build().Project_Open(true)) << site.Out();
    }
    void TearDown() override { site.Build().Project_Close(); }

    BuildParts& Helpers() { return *site.Build().Parts(); }

    // An event list over the build's objects with the settings of a case.
    CQVEventList List(const CQVEventList::Settings& settings) {
        BuildParts& h = Helpers();
        CQVEventList::Sources sources;
        sources.EventLoader = h.Loaders.EventLoader.get();
        sources.EntryPersonLoader = h.Loaders.EntryPersonLoader.get();
        sources.PersonLoader = h.Loaders.PersonLoader.get();
        sources.NameLoader = h.Loaders.NameLoader.get();
        sources.ParentChildLoader = h.Loaders.ParentChildLoader.get();
        sources.PlaceLoader = h.Loaders.PlaceLoader.get();
        sources.PeopleFilter = h.PeopleFilter.get();
        sources.TagTypes = h.TagTypes.get();
        sources.UserTagTypes = h.UserTagTypes.get();
        sources.Sentences = h.EventSentences.get();
        sources.FlagEvents = &h.FlagEvents;
        return CQVEventList(sources, settings);
    }

    // The event record numbers of the list, in list order.
    static std::vector<int32_t> Events(CQVEventList& list) {
        std::vector<int32_t> numbers;
        for (int32_t i = 0; i < list.Count(); ++i)
            numbers.push_back(list.Tag(i).RecNo);
        return numbers;
    }

    std::vector<int32_t> Load(CQVEventList& list, int32_t person, int32_t mode = 1,
                              int32_t subject = 0) {
        CTMGPersonLoader& entry = *Helpers().Loaders.EntryPersonLoader;
        EXPECT_TRUE(entry.LoadPerson(person));
        list.Events_Clear();
        list.Events_LoadForPerson(entry, mode, person, subject);
        return Events(list);
    }

    BuildSite site;
};

} // namespace

TEST_F(EventListSite, AcceptanceRules) {
    using V = std::vector<int32_t>;
    CQVEventList::Settings none;
    CQVEventList::Settings witnessed;
    witnessed.IncludeWitnessedEvents = true;
    CQVEventList::Settings primaryOnly = witnessed;
    primaryOnly.PrimaryTagsOnly = true;
    CQVEventList::Settings omitBirths;
    omitBirths.OmitSortDateOnlyBirths = true;
    struct Case {
        const char* what;
        CQVEventList::Settings settings;
        int32_t person, mode, subject;
        V events;
    } cases[] = {
        {"own events; a witness row needs the witnessed-events setting", none, 3, 1, 0,
         V{5, 6, 46}},
        {"the witnessed marriage, with its own sentence", witnessed, 3, 1, 0, V{5, 6, 45, 46}},
        {"primary tags only drops the witness row", primaryOnly, 3, 1, 0, V{5, 6, 46}},
        {"mode 2: the marriage and the divorce with the subject", none, 5, 2, 8, V{48, 54}},
        {"mode 2: only the marriage with the other wife", none, 5, 2, 9, V{49}},
        {"mode 2: a witnessed marriage of the couple is not listed", witnessed, 4, 2, 9, V{}},
        {"a birth without a place stays without the setting", none, 26, 1, 0, V{44, 59, 60}},
        {"a birth without a place is dropped; one in a real place stays", omitBirths, 26, 1, 0,
         V{44, 60}},
    };
    // The sample site keeps emigrants and living people off the site; these cases need them.
    CQVPeopleFilter& filter = *Helpers().PeopleFilter;
    std::map<int32_t, int32_t> states;
    for (int32_t person : {5, 8, 9, 26}) {
        states[person] = filter.State(person);
        filter.SetState(person, CQVPeopleFilter::IS);
    }
    for (const Case& c : cases) {
        CQVEventList list = List(c.settings);
        // The list keeps the witness table's order; the sort comes later.
        V events = Load(list, c.person, c.mode, c.subject);
        std::sort(events.begin(), events.end());
        EXPECT_EQ(events, c.events) << c.what;
    }
    for (const auto& [person, state] : states)
        filter.SetState(person, state);

    // An excluded tag type is never listed.
    CTMGTagTypes& userTypes = *Helpers().UserTagTypes;
    userTypes.SetExcluded(3, true);
    CQVEventList list = List(none);
    EXPECT_EQ(Load(list, 3), (V{5, 6})) << "marriages excluded";
    userTypes.SetExcluded(3, false);

    // The spouse's limited details hide the marriage from his wife's entry too.
    const int32_t state = filter.State(6);
    filter.SetState(6, CQVPeopleFilter::IL);
    EXPECT_EQ(Load(list, 3), (V{5, 6})) << "the other principal is limited";
    filter.SetState(6, state);
}

TEST_F(EventListSite, IncludeEventForNobodyAsksForAnIncludedPrincipal) {
    CQVEventList list = List({});
    CTMGEventLoader& events = *Helpers().Loaders.EventLoader;
    CQVPeopleFilter& filter = *Helpers().PeopleFilter;
    ASSERT_TRUE(events.LoadEvent(46)); // the marriage of 3 and 6
    EXPECT_TRUE(list.IncludeEvent(0));
    EXPECT_TRUE(list.IncludeEvent(3));
    EXPECT_FALSE(list.IncludeEvent(7)) << "a witness without the witnessed-events setting";
    const int32_t state3 = filter.State(3), state6 = filter.State(6);
    filter.SetState(6, CQVPeopleFilter::ES);
    EXPECT_FALSE(list.IncludeEvent(0)) << "an excluded principal's name is not shown";
    filter.SetState(3, state3);
    filter.SetState(6, state6);
}

TEST_F(EventListSite, SortPutsParentsFirstAndTheParentSentenceAfterTheBirth) {
    CQVEventList::Settings settings;
    settings.ParentSentence = "[P] was the child of his parents.";
    CQVEventList list = List(settings);
    CTMGPersonLoader& entry = *Helpers().Loaders.EntryPersonLoader;
    ASSERT_TRUE(entry.LoadPerson(10));
    list.Events_Clear();
    list.Events_LoadForPerson(entry, 1, 10, 0);    // birth 18, death 19, marriage 50
    EXPECT_EQ(list.Events_AddParents(10), 2);      // Karl and Elsa
    EXPECT_EQ(list.Events_AddParentSentence(), 1); // the day after the birth
    list.Events_Sort();
    std::vector<std::pair<int32_t, int32_t>> sorted; // relation, record number
    for (int32_t index : list.Order())
        sorted.emplace_back(list.Tag(index).Relation, list.Tag(index).RecNo);
    ASSERT_EQ(sorted.size(), 6u);
    EXPECT_LT(sorted[0].first, CTMGTag::RelCoParent);
    EXPECT_LT(sorted[1].first, CTMGTag::RelCoParent);
    EXPECT_EQ(sorted[2], std::make_pair(int32_t{CTMGTag::RelEvent}, int32_t{18}));
    EXPECT_EQ(sorted[3], std::make_pair(int32_t{CTMGTag::RelEvent}, int32_t{-1}));
    EXPECT_EQ(sorted[4].second, 50);
    EXPECT_EQ(sorted[5].second, 19);
    EXPECT_EQ(list.Tag(list.Order()[3]).Sentence, settings.ParentSentence);

    // Taking back entries keeps the objects for the next person.
    const int32_t made = list.Made();
    list.SetCount(2);
    EXPECT_EQ(list.Count(), 2);
    list.Events_Clear();
    EXPECT_EQ(list.Made(), made);
}

TEST(EventSentences, GenderAndLivingAlternatives) {
    struct Case {
        std::string sentence, sex, living, expected;
    } cases[] = {
        {"he$!&she", "F", "N", "she"},        {"he$!&she", "M", "N", "he"},
        {"he$!&she", "?", "N", "he"},         {"dead||living", "M", "N", "dead"},
        {"dead||living", "M", "Y", "living"}, {"dead||living", "M", "?", "living"},
        {"||whole", "M", "N", "||whole"},     {"he$!&dead||living", "F", "N", "dead"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQVEventSentences::Sentence_ChooseLiving(
                      CQVEventSentences::ChooseGender(c.sentence, c.sex), c.living),
                  c.expected)
            << c.sentence << " " << c.sex << c.living;
}

TEST_F(EventListSite, VirtualWitnessEventsOfRelatives) {
    // Every kind in turn, each relative shown under the tag types' witness role (the family
    // project's types have role ids without names, so the label is the id).
    auto run = [&](CQVEventList::Settings settings, int32_t kind, int32_t person) {
        CQVEventList list = List(settings);
        list.Virtual.KindEnabled = [kind](int32_t k) { return k == kind || (k == 5 && kind <= 2); };
        list.Virtual.RoleLabel = [](int32_t, const std::string&, const std::string&) {
            return std::string("00002");
        };
        EXPECT_TRUE(Helpers().Loaders.EntryPersonLoader->LoadPerson(person));
        list.Events_Clear();
        list.Events_AddVirtualWitnesses(person);
        std::vector<std::pair<int32_t, int32_t>> added; // event, first principal
        for (int32_t i = 0; i < list.Count(); ++i) {
            EXPECT_TRUE(list.Tag(i).IsVirtual);
            EXPECT_TRUE(list.Tag(i).Witness);
            EXPECT_FALSE(list.Tag(i).Primary);
            added.emplace_back(list.Tag(i).RecNo, list.Tag(i).Per1);
        }
        std::sort(added.begin(), added.end());
        EXPECT_FALSE(Helpers().EventSentences->VirtualWitnesses);
        return added;
    };
    using Added = std::vector<std::pair<int32_t, int32_t>>;
    CQVEventList::Settings witnessed;
    witnessed.IncludeWitnessedEvents = true;
    CQVEventList::Settings primaryOnly = witnessed;
    primaryOnly.PrimaryTagsOnly = true;
    // Births of Johan's children; none without witnessed events or with primary tags only.
    EXPECT_EQ(run(witnessed, 0, 1), (Added{{5, 3}, {7, 4}, {9, 5}}));
    EXPECT_EQ(run({}, 0, 1), Added{});
    EXPECT_EQ(run(primaryOnly, 0, 1), Added{});
    // Marriages of his children before his death in 1920; Erik's wife Ingrid is not shown.
    // Karl is the witness of his parents' marriage, not a principal: no entry for it.
    EXPECT_EQ(run(witnessed, 1, 1), (Added{{46, 3}, {47, 4}, {49, 5}}));
    // Deaths of children after the father's own death are not told.
    EXPECT_EQ(run(witnessed, 2, 1), Added{});
    EXPECT_EQ(run(witnessed, 2, 3), Added{}); // Nils and Greta outlived Karl
    // Deaths of parents: Karl saw both; Bo, living, has no death date to test against.
    EXPECT_EQ(run(witnessed, 3, 3), (Added{{2, 1}, {4, 2}}));
    EXPECT_EQ(run(witnessed, 3, 19), Added{});
    // Deaths of spouses: Elsa outlived Karl; Karl did not outlive Elsa.
    EXPECT_EQ(run(witnessed, 4, 6), (Added{{6, 3}}));
    EXPECT_EQ(run(witnessed, 4, 3), Added{});
}

TEST_F(EventListSite, PlacesWithLinksMarkersAndCommas) {
    CQVPlaceLinks links({"", ".htm"});
    links.Formatter = Helpers().SentenceFormat.get();
    CTMGPlaceLoader& places = *Helpers().Loaders.PlaceLoader;
    ASSERT_TRUE(places.LoadPlace(2)); // Lund, in several parts
    const std::string plain = links.PlaceFormatWithLink(places, false, false);
    EXPECT_NE(plain.find("Lund"), std::string::npos) << plain;
    EXPECT_NE(plain.back(), ',');
    EXPECT_EQ(links.PlaceFormatWithLink(places, false, true), plain + "\x01");
    EXPECT_EQ(links.PlaceFormatWithLink(places, true, true), plain + "\x01,");
    // A one-part place never gets the comma.
    places.UseShortPlace = true;
    EXPECT_EQ(links.PlaceFormatWithLink(places, true, true), "Lund\x01");
    places.UseShortPlace = false;

    // With place index pages, a selected place links to its entry; map links follow.
    CTMGPlaceIndex index;
    ASSERT_TRUE(index.Create(*Helpers().In.DB, "placeindex"));
    index.AddPlace(2, false, 7, true, "Lund");
    index.AddPlace(3, false, 8, false, "Minneapolis");
    index.CreateIndex();
    links.PlaceIndex = [&index] { return &index; };
    links.SetMapLinks([](CTMGPlaceLoader&) { return std::string("<i>map</i>"); });
    EXPECT_EQ(links.PlaceFormatWithLink(places, false, false),
              "<a href=\"pd0.htm#i7\">" + plain + "</a><i>map</i>");
    ASSERT_TRUE(places.LoadPlace(3)); // not selected: no link, still its map links
    const std::string minneapolis = links.PlaceFormatWithLink(places, false, false);
    EXPECT_EQ(minneapolis.find("<a "), std::string::npos) << minneapolis;
    EXPECT_TRUE(minneapolis.ends_with("<i>map</i>")) << minneapolis;
}

// A place's map links are made once for each form the place is written in: their titles hold
// the place text.
TEST_F(EventListSite, MapLinksAreMadeOncePerPlaceAndForm) {
    CQVPlaceLinks links({"", ".htm"});
    CTMGPlaceLoader& places = *Helpers().Loaders.PlaceLoader;
    int made = 0;
    links.SetMapLinks([&made](CTMGPlaceLoader& place) {
        ++made;
        return "<i title=\"" + place.FormatPlace() + "\">map</i>";
    });
    ASSERT_TRUE(places.LoadPlace(2));
    const std::string full = links.PlaceFormatWithLink(places, false, false);
    EXPECT_EQ(links.PlaceFormatWithLink(places, true, true).substr(0, full.size()), full);
    places.UseShortPlace = true;
    const std::string shortPlace = links.PlaceFormatWithLink(places, false, false);
    EXPECT_EQ(shortPlace, "Lund<i title=\"Lund\">map</i>");
    places.UseShortPlace = false;
    ASSERT_TRUE(places.LoadPlace(3));
    const std::string other = links.PlaceFormatWithLink(places, false, false);
    ASSERT_TRUE(places.LoadPlace(2));
    EXPECT_EQ(links.PlaceFormatWithLink(places, false, false), full);
    EXPECT_EQ(made, 3);
    EXPECT_NE(other, full);

    links.SetMapLinks([](CTMGPlaceLoader&) { return std::string("<i>new</i>"); });
    EXPECT_TRUE(links.PlaceFormatWithLink(places, false, false).ends_with("<i>new</i>"));
}

// The build's event list enters the names of person entries into the build's site index, keyed
// by the collation table that the build settings loaded (the sample's sort sequence is the
// English table, which sorts Ö as O) and ended by the first 14 characters of the birth sort
// date.
TEST_F(EventListSite, PersonEntryNamesGoIntoTheSiteIndex) {
    const CTranslateAscii& collation = *site.Build().Env().Collation;
    EXPECT_EQ(collation.SortKey(u"\u00D6B"), collation.SortKey(u"Ob"));
    CTMGPersonLoader& entry = *Helpers().Loaders.EntryPersonLoader;
    ASSERT_TRUE(entry.LoadPerson(1));
    Helpers().EventList->Names_AddForPerson(entry);
    Helpers().EventList->Events_Clear();
    CTMGSiteIndex& index = *Helpers().SiteIndex;
    index.CreateIndex();
    bool found = false;
    std::vector<int16_t> types;
    index.MoveFirst(found);
    for (index.MoveNext(found); found; index.MoveNext(found)) {
        EXPECT_EQ(index.PersonID, 1);
        EXPECT_EQ(index.RecNo, 1);
        types.push_back(index.IndexType);
        if (index.IndexType == 2) {
            EXPECT_EQ(index.GetName(), "Öberg, Johan");
            EXPECT_TRUE(index.SortKey1.starts_with(
                CollationText::ToUtf8(collation.SortKey(u"\u00D6BERG, JOHAN\x01"))));
            EXPECT_TRUE(index.SortKey1.ends_with("11850031203000")) << index.SortKey1;
        }
    }
    EXPECT_NE(std::find(types.begin(), types.end(), 2), types.end());
}
