/*
 * Checks which item types the chooser offers for a list and what it answers for the chosen one.
 * AddItems fills the rows for a list key, taking page names from the Setting callback, Select
 * picks a row, and OK or Cancel sets the return code. The results are read from Info and flattened
 * by Values for comparison.
 */
#include "ui/dialogs/CUserItemTypeChooser.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Six fields joined by bars: "Link|||||2" is the type Link, four empty fields and return code 2.
std::string Values(const CQVUserItemTypeInfo& info) {
    return info.ItemType + "|" + info.ItemSubType + "|" + info.ItemTitle + "|" + info.ItemURL +
           "|" + info.ItemImage + "|" + std::to_string(info.ReturnCode);
}

// The empty surname name is deliberate input: row 18 must then carry an empty title instead of a
// made-up one.
const std::map<std::string, std::string> PageNames = {
    {"Page Strings.Main Page Name", "Home"},
    {"Page Strings.Master Index Name", "Everyone"},
    {"Page Strings.Surname Index Name", ""},
};

std::string Setting(const std::string& name) {
    auto found = PageNames.find(name);
    return found == PageNames.end() ? std::string() : found->second;
}

TEST(UserItemTypeChooser, EachListOffersItsTypes) {
    // The last key differs from the first in letter case alone and gets no rows, so keys are
    // matched exactly.
    const struct {
        const char* Key;
        std::size_t Rows;
        const char* Help;
        const char* Preselected;
    } cases[] = {
        {"User Items.Items", 36, "secuseritems.htm", "Link|||||2"},
        {"Person Entry.Sections", 3, "secpersonentry.htm", "Tag Group|||||2"},
        {"List of People.Items", 3, "userlop.htm", "person-field|||||2"},
        {"user items.items", 0, "", "|||||2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        CUserItemTypeChooser chooser;
        chooser.AddItems(c.Key, Setting);
        EXPECT_EQ(chooser.Rows().size(), c.Rows);
        EXPECT_EQ(chooser.HelpPage(), c.Help);
        // The code is 2 before any button is pressed, the same as after Cancel, so a chooser that
        // is merely closed does not look accepted.
        EXPECT_EQ(Values(chooser.Info()), c.Preselected);
        chooser.OK();
        EXPECT_EQ(chooser.Info().ReturnCode, 1);
    }
}

TEST(UserItemTypeChooser, RowsCarryTheirValues) {
    CUserItemTypeChooser chooser;
    chooser.AddItems("User Items.Items", Setting);
    const struct {
        int32_t Row;
        const char* Label;
        const char* Values;
    } cases[] = {
        {0, "Charts - Descendant Chart (Box)", "Chart|Descendant||||2"},
        {14, "Links - Main Page", "Link|Locked|Home|index|home|2"},
        {15, "Links - Master Index", "Link|Locked|Everyone|master_index|masterindex|2"},
        {18, "Links - Surname Index", "Link|Locked||surname_index|surnameindex|2"},
        {22, "Content Item - DNA Grid", "DNA|||||2"},
        {35, "Content Item - Text", "Text|||||2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(chooser.Rows()[static_cast<std::size_t>(c.Row)].Label, c.Label);
        // One chooser serves all rows, so each Select must replace every field: DNA after Surname
        // Index shows no leftover subtype or URL.
        chooser.Select(c.Row);
        EXPECT_EQ(Values(chooser.Info()), c.Values);
    }
    chooser.Cancel();
    // Cancel also clears the type chosen last, Text from row 35.
    EXPECT_EQ(chooser.Info().ItemType, "");
    EXPECT_EQ(chooser.Info().ReturnCode, 2);
}

} // namespace
