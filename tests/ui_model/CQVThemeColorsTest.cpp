/*
 * Checks which colour properties Collect takes from a values document, how it names them and that
 * each value passes through the caller's callback.
 */
#include "ui/model/CQVThemeColors.h"

#include "sitedef/XmlDoc.h"

#include <gtest/gtest.h>

TEST(ThemeColorsTest, OffersTheThemesSetColoursButNotTheOneEdited) {
    // Of the body section only navy counts: "Inherit", the empty border-color, the capitalised
    // "Color" and font-family are left out. The norule section drops out for its empty RuleCode.
    const XmlDoc values = XmlDoc::FromString(
        "<values>"
        "<s><n>Theme-Blue-body</n><p><n>RuleCode</n><v>body</v></p>"
        "<p><n>color</n><v>navy</v></p><p><n>background-color</n><v>Inherit</v></p>"
        "<p><n>border-color</n><v/></p><p><n>Color</n><v>red</v></p>"
        "<p><n>font-family</n><v>Arial</v></p></s>"
        "<s><n>Theme-Blue-h1</n><p><n>RuleCode</n><v>h1</v></p>"
        "<p><n>color</n><v>#123</v></p><p><n>background-color</n><v>white</v></p></s>"
        "<s><n>Theme-Blue-norule</n><p><n>RuleCode</n><v/></p><p><n>color</n><v>red</v></p></s>"
        "<s><n>Theme-Green-body</n><p><n>RuleCode</n><v>body</v></p>"
        "<p><n>color</n><v>green</v></p></s>"
        "</values>",
        "test");
    // The prefix is passed inside its own double quotes. White is left out because it belongs to
    // the property being edited.
    const auto colors =
        CQVThemeColors::Collect(values, "\"Theme-Blue-\"", "Theme-Blue-h1.background-color",
                                [](const std::string& value) { return "[" + value + "]"; });
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[0].Name, "theme:body.color");
    EXPECT_EQ(colors[0].Value, "[navy]");
    EXPECT_EQ(colors[1].Name, "theme:h1.color");
    EXPECT_EQ(colors[1].Value, "[#123]");
}
