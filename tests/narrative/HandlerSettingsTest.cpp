/*
 * Checks how settings in a site document reach the place, memo and citation code. The fixture
 * loads the property definitions and creates the values from them, and the tests read those
 * defaults through a CQVDFile, change some and read again. A separate test covers how one citation
 * choice becomes two modes.
 */
#include "narrative/CQVCitationStack.h"
#include "narrative/CTMGSVHMemo.h"
#include "narrative/CTMGSVPlace.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/IChoiceLists.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A Site Definition document holding the program's defaults.
class HandlerSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        CQVNoChoiceLists lists;
        // The definitions are loaded first, since the values made on the next line take their
        // defaults from them.
        docs.Properties_Load(std::filesystem::path(QV_SOURCE_DIR) / "data" / "pd.xml", lists);
        docs.Values_Create();
    }
    CQVSiteDocuments docs;
    // Built on the documents above, which therefore have to be declared first.
    CQVDFile sdf{docs};
};

TEST_F(HandlerSettingsTest, ReadFromTheSiteDefinition) {
    CTMGSVPlace::Settings place = CTMGSVPlace::ReadSettings(sdf);
    EXPECT_EQ(place.PlaceFormat, 2); // "Full, Then Short"
    EXPECT_EQ(place.Preposition, "in");
    EXPECT_EQ(place.MissingPlace, "(place unknown)");
    EXPECT_EQ(CQVCitationStack::CitationSentenceChoice(sdf), 3);

    CTMGSVHMemo::Settings memo = CTMGSVHMemo::ReadSettings(sdf);
    EXPECT_FALSE(memo.AddingOff);
    EXPECT_FALSE(memo.Suppressed);

    sdf.SetValue("Places.Place Format", "Short");
    sdf.SetValue("Memo.Add Memo to Sentence", "Do Not Add");
    sdf.SetValue("Memo Strings.Missing Memo String", "(none)");
    EXPECT_EQ(CTMGSVPlace::ReadSettings(sdf).PlaceFormat, 1);
    // The settings are a copy made at the time of reading, so a changed value shows only after
    // another read.
    memo = CTMGSVHMemo::ReadSettings(sdf);
    EXPECT_TRUE(memo.AddingOff);
    EXPECT_EQ(memo.MissingMemo, "(none)");

    // "Suppress Memo" counts as on only when it reads as the number 1.
    struct Case {
        const char* value;
        bool suppressed;
    };
    for (const Case& c : {Case{"1", true}, Case{" 1 ", true}, Case{"1.0", true}, Case{"0", false},
                          Case{"2", false}, Case{"yes", false}, Case{"", false}}) {
        sdf.SetValue("Memo.Suppress Memo", c.value);
        EXPECT_EQ(CTMGSVHMemo::ReadSettings(sdf).Suppressed, c.suppressed) << c.value;
    }
}

TEST(CitationStackKinds, ChoiceThreeIsFullThenShort) {
    for (int32_t choice : {0, 1, 2, 3}) {
        CQVCitationStack stack(choice, nullptr);
        // Choice 3 is split into mode 0 and then mode 1; the others are used for both, so 2 gives
        // 2 and 2.
        EXPECT_EQ(stack.CitationSentenceMode(), choice == 3 ? 0 : choice);
        EXPECT_EQ(stack.CitationSentenceMode2(), choice == 3 ? 1 : choice);
    }
}

} // namespace
