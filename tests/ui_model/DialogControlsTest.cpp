#include "ui/model/DialogControls.h"

#include <gtest/gtest.h>

using namespace DialogControls;

namespace {

TEST(DialogControlsTest, StoredValuesFillTheControls) {
    EXPECT_EQ(CheckBoxValue("0"), 0);
    EXPECT_EQ(CheckBoxValue("1"), 1);
    // The grey state and anything else tick the box.
    EXPECT_EQ(CheckBoxValue("2"), 1);
    EXPECT_EQ(CheckBoxValue(""), 1);

    const std::vector<std::string> labels = {"(none)", "Living", "Private"};
    EXPECT_EQ(FlagLabelIndex(labels, ""), 0);
    EXPECT_EQ(FlagLabelIndex(labels, "private"), 2);
    EXPECT_EQ(FlagLabelIndex(labels, "Gone"), -1);
    EXPECT_EQ(FindExact(labels, "LIVING"), 1);
    EXPECT_EQ(FindExact(labels, "Liv"), -1);
}

TEST(DialogControlsTest, SelectionListStoresModeAndEntriesByMode) {
    EXPECT_FALSE(SavesMode("All"));
    EXPECT_FALSE(SavesEntries("All"));
    EXPECT_TRUE(SavesMode("all"));
    EXPECT_TRUE(SavesMode("BMDB Only"));
    EXPECT_FALSE(SavesEntries("BMDB Only"));
    EXPECT_TRUE(SavesMode("SELECTED"));
    EXPECT_TRUE(SavesEntries("SELECTED"));
}

TEST(DialogControlsTest, SelectedItemsTextStopsAfterPassingEightyCharacters) {
    const std::string fifty(50, 'x');
    EXPECT_EQ(SelectedItemsText({}), "");
    EXPECT_EQ(SelectedItemsText({"a", "b"}), "a, b");
    EXPECT_EQ(SelectedItemsText({fifty, fifty}), fifty + ", " + fifty);
    EXPECT_EQ(SelectedItemsText({fifty, fifty, fifty}), fifty + ", " + fifty + " ...");
    // Exactly 79 characters so far: one more entry still goes in.
    const std::string seventyNine(79, 'y');
    EXPECT_EQ(SelectedItemsText({seventyNine, "z", "w"}), seventyNine + ", z ...");
}

TEST(DialogControlsTest, ForcedTextsKeepTheSelection) {
    EXPECT_EQ(ForceUpperCase({"ABC", 1, 1}), std::nullopt);
    EXPECT_EQ(ForceUpperCase({"  abc ", 2, 3}), (TextState{"ABC", 2, 3}));

    EXPECT_EQ(ForceIdentifier({"my-id_2", 3, 0}), std::nullopt);
    EXPECT_EQ(ForceIdentifier({"My Id, (x)!", 4, 2}), (TextState{"myidx", 4, 2}));
    // The start never lies beyond the new text.
    EXPECT_EQ(ForceIdentifier({"A B C D E", 9, 0}), (TextState{"abcde", 5, 0}));
}

TEST(DialogControlsTest, KeyCodesOfLettersDigitsAndFunctionKeys) {
    const std::pair<const char*, int32_t> cases[] = {
        {"b", 66}, {"Z", 90},  {"7", 55}, {"F1", 112}, {"F10", 121}, {"F12", 123}, {"ab", 0},
        {"", 0},   {"F13", 0}, {"f1", 0}, {"F0", 0},   {"F01", 0},   {"!", 0},     {"F", 70},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(KeyCodeFromName(name), code) << name;
}

} // namespace
