/*
 * Checks the functions that turn dialog input into stored text and back, without opening a window.
 * The earlier tests hand plain strings or small value structs to functions that convert, filter or
 * look up a single value. The last two work on an XML item instead: Item parses it, Control
 * describes one control, SaveControl or SaveSelectionList writes into it, and Children flattens
 * the outcome into one string to compare.
 */
#include "ui/model/DialogControls.h"

#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <utility>

using namespace DialogControls;

namespace {

TEST(DialogControlsTest, StoredValuesFillTheControls) {
    EXPECT_EQ(CheckBoxValue("0"), 0);
    EXPECT_EQ(CheckBoxValue("1"), 1);
    // The grey state and anything else tick the box.
    EXPECT_EQ(CheckBoxValue("2"), 1);
    EXPECT_EQ(CheckBoxValue(""), 1);

    const std::vector<std::string> labels = {"(none)", "Living", "Private"};
    // Empty text picks entry 0, "(none)", while an unknown label gives -1, so callers have to tell
    // 0 from a failed search.
    EXPECT_EQ(FlagLabelIndex(labels, ""), 0);
    EXPECT_EQ(FlagLabelIndex(labels, "private"), 2);
    EXPECT_EQ(FlagLabelIndex(labels, "Gone"), -1);
    EXPECT_EQ(FindExact(labels, "LIVING"), 1);
    EXPECT_EQ(FindExact(labels, "Liv"), -1);
}

TEST(DialogControlsTest, SelectionListStoresModeAndEntriesByMode) {
    // Here case counts: the exact spelling "All" stores nothing, yet "all" is stored as a mode.
    // "SELECTED" shows that the test for entries ignores case.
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
    // The length is tested before an entry is added: 50 + 2 + 50 gives 102, so the third entry
    // becomes " ...".
    EXPECT_EQ(SelectedItemsText({fifty, fifty, fifty}), fifty + ", " + fifty + " ...");
    // Exactly 79 characters so far: one more entry still goes in.
    const std::string seventyNine(79, 'y');
    EXPECT_EQ(SelectedItemsText({seventyNine, "z", "w"}), seventyNine + ", z ...");
}

TEST(DialogControlsTest, ForcedTextsKeepTheSelection) {
    // No result means the text already has the right form and needs no rewriting.
    EXPECT_EQ(ForceUpperCase({"ABC", 1, 1}), std::nullopt);
    EXPECT_EQ(ForceUpperCase({"  abc ", 2, 3}), (TextState{"ABC", 2, 3}));
    EXPECT_EQ(ForceUpperCase({"\xC3\xBC\xC3\xA9", 1, 0}), (TextState{"\xC3\x9C\xC3\x89", 1, 0}));

    EXPECT_EQ(ForceIdentifier({"my-id_2", 3, 0}), std::nullopt);
    // Spaces and punctuation go and letters become lower case, but the hyphen, underscore and
    // digit above are allowed.
    EXPECT_EQ(ForceIdentifier({"My Id, (x)!", 4, 2}), (TextState{"myidx", 4, 2}));
    // The start never lies beyond the new text.
    EXPECT_EQ(ForceIdentifier({"A B C D E", 9, 0}), (TextState{"abcde", 5, 0}));
}

TEST(DialogControlsTest, KeyNamesGiveTheirKeyCodes) {
    // Letters match in either case, but function keys need a capital F and a number from 1 to 12;
    // other names give 0.
    const std::pair<const char*, int32_t> cases[] = {
        {"b", 66},  {"B", 66}, {"z", 90}, {"7", 55}, {"0", 48}, {"F1", 112}, {"F12", 123},
        {"F13", 0}, {"f5", 0}, {"ab", 0}, {"", 0},   {"-", 0},  {"F0", 0},   {" F1", 0},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(KeyCodeFromName(name), code) << name;
}

// An item element as the dialogs' values are stored in it.
XmlDocument Item(const std::string& content) {
    return XmlDocument::LoadText("<item t=\"x\">" + content + "</item>");
}

std::string Children(const XmlNode& item) {
    std::string text;
    for (const XmlNode& child : item.Children())
        text += child.Name() + "=" + child.Text() + ";";
    return text;
}

ControlValue Control(ControlKind kind, const std::string& tag, const std::string& text = {},
                     int32_t check = 0, bool visible = true) {
    // The braces follow ControlValue's field order, where visible comes before check and text is
    // last, unlike the parameters.
    return {kind, tag, visible, check, text};
}

TEST(DialogControlsTest, ControlsStoreTheirValuesUnderTheirTags) {
    XmlDocument document = Item("");
    XmlNode item = document.Root();
    // The grey state is stored as 2, although CheckBoxValue reads it back as 1.
    SaveControl(item, Control(ControlKind::CheckBox, "show", {}, 2), false);
    SaveControl(item, Control(ControlKind::ComboBox, "mode", "Selected"), false);
    SaveControl(item, Control(ControlKind::TextBox, "title", "Family"), false);
    SaveControl(item, Control(ControlKind::RichTextBox, "text", "a\r\nb"), false);
    SaveControl(item, Control(ControlKind::Other, "label", "ignored"), false);
    // A hidden control is skipped only when asked.
    SaveControl(item, Control(ControlKind::TextBox, "hidden", "h", 0, false), true);
    SaveControl(item, Control(ControlKind::TextBox, "shown", "s", 0, false), false);
    EXPECT_EQ(Children(item), "show=2;mode=Selected;title=Family;text=a\r\nb;shown=s;");
}

TEST(DialogControlsTest, SelectionListStoresModeAndEntries) {
    const std::pair<const char*, const char*> cases[] = {
        {"All", ""},
        {"BMDB Only", "mode=BMDB Only;"},
        {"selected", "mode=selected;events=BirthBurial;"},
    };
    for (const auto& [mode, stored] : cases) {
        // A fresh item for each case keeps earlier values out of the comparison.
        XmlDocument document = Item("");
        SaveSelectionList(document.Root(), Control(ControlKind::ComboBox, "mode", mode), "events",
                          {"Birth", "Burial"});
        EXPECT_EQ(Children(document.Root()), stored) << mode;
    }
}

} // namespace
