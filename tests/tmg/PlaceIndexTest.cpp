/*
 * Tests the place index, which collects place texts, merges equal ones into numbered entries and
 * gives each entry the page of its first reference. The calls build on each other: AddPlace for
 * all rows, then CreateIndex, then NumberIndexEntries, and AssignPages once the references are in
 * the CTMGPlaceReference table. The find and seek calls move to a row, whose values are then read
 * from the index object's own fields such as PlaceID, IndexID and Page. A selection made row by
 * row limits some of the searches and the spreading of exhibit flags.
 */
#include "platform/base/QVError.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGPlaceIndex.h"
#include "tmg/CTMGPlaceReference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PlaceIndexTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(places.Create(db, "placeindex"));
        refs.Create(db);
    }
    // One place per entry (place numbers 1, 2, ...), each selected, with the given number of
    // references; returns the pages of the entries.
    std::vector<int32_t> Paginate(const std::vector<int>& references) {
        // The letters A, B, C put the texts in the order of their place numbers, so entry i + 1 is
        // place i + 1 and the pages come back in the order of the argument.
        for (size_t i = 0; i < references.size(); ++i)
            places.AddPlace(static_cast<int32_t>(i + 1), false, 0, true,
                            "Place " + std::string(1, static_cast<char>('A' + i)));
        places.CreateIndex();
        places.NumberIndexEntries();
        for (size_t i = 0; i < references.size(); ++i)
            for (int r = 0; r < references[i]; ++r)
                refs.Append(static_cast<int32_t>(i + 1), r, r, r, std::to_string(r));
        places.AssignPages(refs);
        std::vector<int32_t> pages;
        for (size_t i = 0; i < references.size(); ++i) {
            // Page belongs to the row found last, so each place must be looked up before its page
            // is read.
            EXPECT_TRUE(places.FindPlaceID(static_cast<int32_t>(i + 1)));
            pages.push_back(places.Page);
        }
        return pages;
    }
    int32_t Pages() const {
        int32_t count = 0;
        places.PageCount(count);
        return count;
    }

    // Declared first and so destroyed last, since places and refs keep their tables in it.
    CTMGDB db;
    CTMGPlaceIndex places;
    CTMGPlaceReference refs;
};

TEST_F(PlaceIndexTest, StartsAnEntryOnANewPageOnlyWhenTheMarginIsReached) {
    // An entry may start on a page up to reference 600 - 200 = 400.
    EXPECT_EQ(places.PageSize(), 600);
    EXPECT_EQ(places.PageBreakMargin(), 200);
    // The second entry's first reference would be the 400th, the third's the 401st.
    EXPECT_EQ(Paginate({399, 1, 1}), (std::vector<int32_t>{1, 1, 2}));
    EXPECT_EQ(Pages(), 2);
}

TEST_F(PlaceIndexTest, ALongEntryRunsOnAndKeepsItsFirstPage) {
    // Page 3 holds the last 300 references of the first entry, so the next starts there.
    EXPECT_EQ(Paginate({1500, 10, 0}), (std::vector<int32_t>{1, 3, 0}));
    // The first entry fills pages 1 and 2 with 600 references each and puts 300 on page 3. The
    // second starts there as reference 301, below the limit of 400. An entry without references
    // gets page 0 and adds no page.
    EXPECT_EQ(Pages(), 3);
}

TEST_F(PlaceIndexTest, KeepsTheMarginBelowThePageSize) {
    struct Case {
        int32_t pageSize, margin, stored;
    };
    // A margin of 0 selects 20, and the result is then held between 0 and the page size less one.
    // So 1000 becomes 599 on a page of 600, and on a page of 10 the 20 becomes 9.
    for (Case c : {Case{600, 0, 20}, Case{600, 1000, 599}, Case{600, 599, 599}, Case{10, 0, 9},
                   Case{600, -5, 0}, Case{0, 5, 0}}) {
        // The size goes first because the margin is limited by the page size in force.
        places.SetPageSize(c.pageSize);
        places.SetPageBreakMargin(c.margin);
        EXPECT_EQ(places.PageBreakMargin(), c.stored) << c.pageSize << " " << c.margin;
    }
}

TEST_F(PlaceIndexTest, MergesTextsThatDifferOnlyInLetterCase) {
    places.AddPlace(11, false, 0, false, "Malmö, Skåne");
    places.AddPlace(12, true, 0, false, "Lund");
    places.AddPlace(13, false, 0, false, "MALMÖ, SKÅNE");
    places.AddPlace(14, false, 0, false, "");
    places.AddPlace(15, false, 0, false, "malmö");
    // The empty text counts as offered, although it never becomes a row.
    EXPECT_EQ(places.PlacesOffered(), 5);
    EXPECT_EQ(places.EmptyPlacesOffered(), 1);
    places.CreateIndex();
    places.NumberIndexEntries();
    EXPECT_EQ(places.EntryCount(), 3);
    std::vector<std::pair<int32_t, int32_t>> rows; // place, entry
    for (int32_t entry = 1; entry <= places.EntryCount(); ++entry) {
        EXPECT_TRUE(places.SeekIndexID(entry));
        while (places.NextMatch())
            rows.emplace_back(places.PlaceID, places.IndexID);
    }
    // Entries are sorted without regard to letter case: Lund is 1, "malmö" 2 and the longer
    // "Malmö, Skåne" 3, shared by places 11 and 13.
    EXPECT_EQ(rows, (std::vector<std::pair<int32_t, int32_t>>{{12, 1}, {15, 2}, {11, 3}, {13, 3}}));
    ASSERT_TRUE(places.FindPlaceID(11));
    // The row keeps its own letter case, and the stored text ends with \x01. A search by text has
    // to include that character.
    EXPECT_EQ(places.Place, "Malmö, Skåne\x01");
    EXPECT_FALSE(places.FindPlaceID(14)); // an empty text adds no row
}

TEST_F(PlaceIndexTest, RefusesTextsOverTwoHundredFortyCharacters) {
    // The é takes two bytes, so this text has 241 bytes but 240 characters: the limit counts
    // characters.
    places.AddPlace(1, false, 0, false, std::string(239, 'a') + "\xC3\xA9"); // 240 characters
    try {
        // The \x01 counts as a character, 239 + 1 + 1 = 241, and is shown as "|" in the message.
        // The "b" is a literal of its own because "\x01b" would be read as the single character
        // 0x1B.
        places.AddPlace(2, false, 0, false, std::string(239, 'a') + "\x01" + "b");
        FAIL() << "a 241-character text was accepted";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), -1);
        EXPECT_EQ(e.Source(), "CTMGPlaceIndex.AddPlace");
        EXPECT_EQ(e.Description(),
                  "Place length (241) exceeds limit (240) in: " + std::string(239, 'a') + "|b");
    }
    // A refused text leaves no row behind, and the index can still be built.
    places.CreateIndex();
    EXPECT_TRUE(places.FindPlaceID(1));
    EXPECT_FALSE(places.FindPlaceID(2));
}

TEST_F(PlaceIndexTest, FindsSelectedPlacesAndTheRowsOfAnEntry) {
    places.AddPlace(21, false, 0, false, "Oslo");
    places.AddPlace(22, true, 0, false, "oslo");
    places.AddPlace(23, false, 0, false, "OSLO");
    places.AddPlace(24, false, 0, false, "Oslo, Norge");
    places.CreateIndex();
    places.NumberIndexEntries(); // Oslo x3 -> 1, "Oslo, Norge" -> 2
    // With no row selected the entry exists but the answer is -1.
    EXPECT_EQ(places.GetSelectedPlaceID(1), -1);
    EXPECT_FALSE(places.FindSelectedPlace("OSLO\x01"));

    // Place 23 is selected before 22, yet 22 is the one found below: the order of selecting does
    // not matter.
    for (int32_t place : {23, 22, 24}) {
        ASSERT_TRUE(places.FindPlaceID(place));
        EXPECT_FALSE(places.Selected());
        places.SetSelected(true);
        places.SetSelected(true); // unchanged: counted once
    }
    EXPECT_EQ(places.SelectedCount(), 3);
    ASSERT_TRUE(places.FindPlaceID(24));
    places.SetSelected(false);
    EXPECT_EQ(places.SelectedCount(), 2);

    ASSERT_TRUE(places.FindSelectedPlace("OSLO\x01"));
    // Place 21 has the same text but is not selected, so it is passed over.
    EXPECT_EQ(places.PlaceID, 22);
    EXPECT_FALSE(places.FindSelectedPlace("OSLO, NORGE\x01"));
    EXPECT_EQ(places.GetSelectedPlaceID(1), 22);
    CSetLong ids = places.GetSelectedPlaceIDs(1);
    ASSERT_EQ(ids.Count(), 2);
    EXPECT_EQ(ids.Item(0), 22);
    EXPECT_EQ(ids.Item(1), 23);

    std::vector<int32_t> matched;
    // SeekIndexID only sets the start; the first NextMatch delivers the first row. This walk also
    // returns rows that are not selected.
    EXPECT_TRUE(places.SeekIndexID(1));
    while (places.NextMatch())
        matched.push_back(places.PlaceID);
    EXPECT_EQ(matched, (std::vector<int32_t>{21, 22, 23}));
    EXPECT_FALSE(places.SeekIndexID(7));
    // After a failed seek the earlier walk is not taken up again.
    EXPECT_FALSE(places.NextMatch());
}

TEST_F(PlaceIndexTest, SpreadsExhibitFlagsOverTheSelectedRowsOfAnEntry) {
    // Entry "Gävle": the first selected row has none, a later one has exhibits; an unselected
    // row keeps its flag. Entry "Umeå": no selected row has exhibits.
    places.AddPlace(1, false, 0, true, "Gävle");
    places.AddPlace(2, true, 0, false, "gävle");
    places.AddPlace(3, false, 0, true, "GÄVLE");
    places.AddPlace(4, true, 0, true, "Gävle");
    places.AddPlace(5, false, 0, true, "Umeå");
    places.AddPlace(6, true, 0, false, "Umeå");
    places.CreateIndex();
    places.NumberIndexEntries();
    refs.Append(1, 1, 1, 1, "a");
    refs.Append(2, 1, 1, 1, "a");
    places.AssignPages(refs);
    places.SpreadHasExhibits();
    std::vector<bool> flags;
    for (int32_t place = 1; place <= 6; ++place) {
        EXPECT_TRUE(places.FindPlaceID(place));
        flags.push_back(places.HasExhibits);
    }
    // Places 1 and 3 take the flag over from place 4. Place 5 stays false although place 6 has
    // exhibits, because place 6 is not selected.
    EXPECT_EQ(flags, (std::vector<bool>{true, true, true, true, false, true}));
}

} // namespace
