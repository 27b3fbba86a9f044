#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVPlace.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/ITMGPlaceHost.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTag.h"

#include "FakeHandlers.h"
#include "NarrativeProject.h"

#include <gtest/gtest.h>

namespace {

// Links every place to its index entry and gives map links for place 2 only.
class FakePlaceHost : public ITMGPlaceHost {
public:
    std::vector<int32_t> References;
    std::string PlaceFormatWithLink(CTMGPlaceLoader& places, bool addComma,
                                    bool addMarker) override {
        return "<a href=\"#p" + std::to_string(places.RecNo) + "\">" +
               CTMGSVPlace::PlaceText(places, addComma, addMarker) + "</a>";
    }
    std::string GetPersonEntryMapLinks(CTMGPlaceLoader& places) override {
        return places.RecNo == 2 ? "<a class=\"map\">map</a>" : "";
    }
    void PlaceReference(int32_t place) override { References.push_back(place); }
};

// Removes the marker characters, as every caller of the engine does.
std::string Visible(std::string text) {
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) <= 6; });
    return text;
}

class PlaceTest : public testing::Test {
protected:
    void Wire(int32_t versionMajor = 9, int16_t placeFormat = 0, ITMGPlaceHost* host = nullptr) {
        project = std::make_unique<NarrativeProject>(versionMajor);
        place = std::make_shared<CTMGSVPlace>(
            project->db, project->places,
            CTMGSVPlace::Settings{placeFormat, "in", "(place unknown)"}, host);
        dispatcher.AddHandler(std::make_shared<FakeHandler>(
            std::vector<std::pair<std::string, std::string>>{{"P", "Anna\x01"}}));
        dispatcher.AddHandler(place);
        engine.SetDispatcher(&dispatcher);
        engine.SetPlaceHandler(place.get());
    }
    std::string Say(const std::string& sentence, int32_t placeNum, int32_t person = 1) {
        tag.PlaceNum = placeNum;
        persons.Per_No = person;
        return Visible(engine.FormatSentence(&tag, sentence, false, &persons, false));
    }
    std::string Value(const std::string& variable, bool conditional = false) {
        return place->GetValue(&tag, variable, -1, conditional, false);
    }

    std::unique_ptr<NarrativeProject> project;
    std::shared_ptr<CTMGSVPlace> place;
    CTMGSVD dispatcher;
    CTMGSentenceFormat engine;
    CTMGPersonLoader persons;
    CTMGTag tag;
};

TEST_F(PlaceTest, VariablesInOrder) {
    Wire();
    const std::vector<std::string> names = place->GetVariables();
    ASSERT_EQ(names.size(), 42u);
    EXPECT_EQ(names[0], "L");
    EXPECT_EQ(names[1], "DETAIL1");
    EXPECT_EQ(names[9], "DETAIL9");
    EXPECT_EQ(names[10], "LA");
    EXPECT_EQ(names[29], "TEMPLE");
    EXPECT_EQ(names[30], "L1");
    EXPECT_EQ(names[39], "L10");
    EXPECT_EQ(names[40], "QV-L");
    EXPECT_EQ(names[41], "QV-L-LINKS");
    EXPECT_EQ(place->Name(), "Place Handler");
}

TEST_F(PlaceTest, SentencesLeaveNamedPartsOutOfTheWholePlace) {
    Wire();
    struct Case {
        const char* sentence;
        int32_t place;
        const char* expected;
    };
    const Case cases[] = {
        {"[P] was born <[L]>", 2, "Anna was born in Town Hall, Room 1, Lund, Skåne, Sweden."},
        // A part named on its own stands where the template puts it, not in the whole place.
        {"[P] was born <[L]> <([LCI])>", 2,
         "Anna was born in Town Hall, Room 1, Skåne, Sweden, (Lund)."},
        // DETAIL2 leaves the Detail in the place; DETAIL1 and LD take it out.
        {"[P] was born <[L]> <[DETAIL2]>", 2,
         "Anna was born in Town Hall, Room 1, Lund, Skåne, Sweden, in Room 2."},
        {"[P] was born <[L]> <[DETAIL1]>", 2,
         "Anna was born in Town Hall, Lund, Skåne, Sweden, in Room 1."},
        {"[P] was born <[L]> <[LD]>", 2,
         "Anna was born in Town Hall, Lund, Skåne, Sweden, in Room 1."},
        {"[P] was born <[QV-L]>", 2, "Anna was born in Town Hall, Room 1, Lund, Skåne, Sweden."},
        {"[P] was born <[L]>", 3, "Anna was born in Ystad."},
        // Text from the data is escaped.
        {"[P] was born <[L]>", 4, "Anna was born in Smith &amp; Sons &lt;Ltd&gt;, Sweden."},
        {"[P] lived in [L3] and [LT]", 2, "Anna lived in Lund and LUND."},
        // A missing part: nothing in a group, the missing text outside one.
        {"[P] lived <in [DETAIL4]>", 2, "Anna lived."},
        {"[P] lived in [DETAIL4]", 2, "Anna lived in  (place unknown). "},
        // No place at all.
        {"[P] lived <[L]>", 0, "Anna lived."},
        {"[P] lived [L]", 1, "Anna lived  (place unknown). "},
        // A place number that is not in the table.
        {"[P] lived [LCI]", 99, "Anna lived  (place unknown). "},
    };
    for (const Case& c : cases) {
        place->Reset();
        EXPECT_EQ(Say(c.sentence, c.place), c.expected) << c.sentence << " / " << c.place;
    }
    // Parts are left out for one sentence only.
    EXPECT_FALSE(project->places->PartsOmitted());
}

TEST_F(PlaceTest, ValuesLeadInsAndMapLinks) {
    FakePlaceHost host;
    Wire(9, 0, &host);
    tag.PlaceNum = 2;
    place->SetContext(&tag, &persons, nullptr);
    // L ends with a comma when the place text holds one; QV-L never does.
    EXPECT_EQ(Value("L"), "<a href=\"#p2\">Town Hall, Room 1, Lund, Skåne, Sweden\x01,</a>");
    EXPECT_EQ(place->GetPrefix(), " in ");
    EXPECT_EQ(Value("QV-L"), "<a href=\"#p2\">Town Hall, Room 1, Lund, Skåne, Sweden\x01</a>");
    EXPECT_EQ(Value("DETAIL3"), "Room 3");
    EXPECT_EQ(Value("ZIP"), "221 00");
    EXPECT_EQ(Value("L8"), "046-123");
    EXPECT_EQ(Value("QV-L-LINKS"), "<a class=\"map\">map</a>");
    EXPECT_EQ(place->GetPrefix(), "");
    EXPECT_EQ(host.References, (std::vector<int32_t>{2, 2, 2, 2, 2, 2}));

    // No map links: nothing, even outside a group; the lead-in stays "".
    tag.PlaceNum = 3;
    place->SetContext(&tag, &persons, nullptr);
    EXPECT_EQ(Value("QV-L-LINKS"), "");
    EXPECT_EQ(Value("L"), "<a href=\"#p3\">Ystad\x01</a>");
    EXPECT_EQ(place->GetPrefix(), " in ");
    // Without a place the lead-in stays what it was.
    tag.PlaceNum = 0;
    place->SetContext(&tag, &persons, nullptr);
    EXPECT_EQ(Value("QV-L-LINKS"), " (place unknown) ");
    EXPECT_EQ(Value("L", true), "");
    EXPECT_EQ(place->GetPrefix(), " in ");
}

TEST_F(PlaceTest, FullPlaceAtTheFirstMentionOfEachPerson) {
    Wire(9, 2);
    const std::string full = "Anna was born in Town Hall, Room 1, Lund, Skåne, Sweden.";
    const std::string brief = "Anna was born in Lund (short).";
    EXPECT_EQ(Say("[P] was born <[L]>", 2, 1), full);
    EXPECT_EQ(Say("[P] was born <[L]>", 2, 1), brief);
    EXPECT_EQ(Say("[P] was born <[QV-L]>", 2, 1), brief);
    EXPECT_EQ(Say("[P] was born <[L]>", 3, 1), "Anna was born in Ystad.");
    // The next person starts again.
    EXPECT_EQ(Say("[P] was born <[L]>", 2, 5), full);
    EXPECT_EQ(Say("[P] was born <[L]>", 2, 5), brief);
    place->Reset();
    EXPECT_EQ(Say("[P] was born <[L]>", 2, 5), full);

    // Format 1 is always short, format 0 always full.
    place->SetPlaceFormat(1);
    EXPECT_EQ(Say("[P] was born <[L]>", 2, 6), brief);
    place->SetPlaceFormat(0);
    EXPECT_EQ(Say("[P] was born <[L]>", 2, 6), full);
    EXPECT_EQ(Say("[P] was born <[L]>", 2, 6), full);
    // The shared loader's own setting is left as it was.
    EXPECT_FALSE(project->places->UseShortPlace);
}

TEST_F(PlaceTest, OlderProjectsNumberThePartsDifferently) {
    Wire(4);
    EXPECT_EQ(Say("[P] lived in [L3] and [LT] <[L4]>", 2),
              "Anna lived in 55N13E and 55N13E in Lund.");
    EXPECT_EQ(Say("[P] lived in [L10] <[L1]>", 2), "Anna lived in 55N13E in Town Hall.");
}

} // namespace
