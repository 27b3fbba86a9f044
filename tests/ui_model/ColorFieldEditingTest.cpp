/*
 * Recognises colour fields by name, builds the caption of their editor and lists the colours a
 * theme offers for reuse. ThemeColors walks the sections whose names start with the theme's prefix
 * and passes each colour it keeps through the caller's resolve function.
 */
#include "ui/model/ColorFieldEditing.h"

#include "sitedef/XmlDoc.h"

#include <gtest/gtest.h>

using namespace ColorFieldEditing;

namespace {

TEST(ColorFieldEditingTest, ColourFieldsAndCaptions) {
    EXPECT_TRUE(IsColorField("color"));
    // What counts is the part after the full stop, without regard to case: "color" itself or an
    // ending of "-color". "bordercolor" has no hyphen and is refused.
    EXPECT_TRUE(IsColorField("Theme-Plain-Body.Color"));
    EXPECT_TRUE(IsColorField("Theme-Plain-Body.background-COLOR"));
    EXPECT_FALSE(IsColorField("Theme-Plain-Body.bordercolor"));
    EXPECT_FALSE(IsColorField("Site.Title"));
    EXPECT_EQ(EditorCaption("Theme-Plain-Body.background-color"), "Editing \"background-color\"");
    // The caption drops the text up to the first full stop, not the last.
    EXPECT_EQ(EditorCaption("a.b.color"), "Editing \"b.color\"");
    EXPECT_EQ(EditorCaption("Color"), "Editing \"Color\"");
}

TEST(ColorFieldEditingTest, ThemeColoursComeFromTheRuleSectionsOfTheCurrentTheme) {
    const XmlDoc values = XmlDoc::FromString(R"(<values>
  <s><n>Theme-Plain-Body</n>
    <p><n>RuleCode</n><v>body</v></p>
    <p><n>color</n><v>#123456</v></p>
    <p><n>background-color</n><v>theme:h1.color</v></p>
    <p><n>border-color</n><v>inherit</v></p>
    <p><n>BorderColor</n><v>#ff0000</v></p>
    <p><n>link-color</n><v></v></p>
    <p><n>font-family</n><v>serif</v></p>
  </s>
  <s><n>Theme-Plain-H1</n>
    <p><n>RuleCode</n><v>h1</v></p>
    <p><n>color</n><v>navy</v></p>
  </s>
  <s><n>Theme-Plain-Group</n>
    <p><n>RuleCode</n><v></v></p>
    <p><n>color</n><v>#abcdef</v></p>
  </s>
  <s><n>Theme-Other-Body</n>
    <p><n>RuleCode</n><v>body</v></p>
    <p><n>color</n><v>#fedcba</v></p>
  </s>
</values>)",
                                             "test");
    // The brackets show in the results that a value went through this function.
    const auto resolve = [](const std::string& value) { return "[" + value + "]"; };
    // The prefix may come in quotes. The field being edited is left out even though its "body"
    // differs in case from the section's "Body".
    const std::vector<ThemeColor> colors =
        ThemeColors(values, "\"Theme-Plain-\"", "Theme-Plain-body.color", resolve);
    // Left are Body's background-color and H1's color. The inherited and empty values, the name
    // without a hyphen, the section with an empty RuleCode and the other theme drop out.
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[0].Color, "[theme:h1.color]");
    // The name is built from the section's RuleCode, not from the section name.
    EXPECT_EQ(colors[0].Name, "theme:body.background-color");
    EXPECT_EQ(colors[1].Color, "[navy]");
    EXPECT_EQ(colors[1].Name, "theme:h1.color");

    // Nothing left out when no theme field is being edited.
    EXPECT_EQ(ThemeColors(values, "Theme-Plain-", "", resolve).size(), 3u);
}

} // namespace
