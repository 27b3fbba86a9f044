#include "ui/model/CColorPicker.h"

#include "foundation/Colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

int PalettePosition(const CColorPicker& picker, const std::string& name) {
    const auto& swatches = picker.Swatches(CColorPicker::Palette);
    for (std::size_t position = 0; position < swatches.size(); ++position)
        if (swatches[position].Name == name)
            return static_cast<int>(position);
    return CColorPicker::None;
}

// Chooses a palette swatch by its name and presses OK.
void PickAndAccept(CColorPicker& picker, const std::string& name) {
    picker.Choose(CColorPicker::Palette, PalettePosition(picker, name));
    picker.Ok();
}

void TypeAndAccept(CColorPicker& picker, const std::string& text) {
    picker.HexTyped(text);
    picker.Ok();
}

TEST(CColorPickerTest, PaletteIsTheColourCubeThenEighteenGreys) {
    const std::vector<std::string> texts = CColorPicker::PaletteTexts();
    ASSERT_EQ(texts.size(), 234u);
    // Every colour of the cube once.
    const std::set<std::string> cube(texts.begin(), texts.begin() + 216);
    EXPECT_EQ(cube.size(), 216u);
    EXPECT_EQ(texts[0], "330000");
    EXPECT_EQ(texts[1], "333300");
    EXPECT_EQ(texts[2], "336600");
    EXPECT_EQ(texts[16], "FFCC00");
    EXPECT_EQ(texts[17], "FFFF00");
    EXPECT_EQ(texts[6 * 18], "0000FF");
    EXPECT_EQ(texts[198], "000000");
    EXPECT_EQ(texts[216], "000");
    EXPECT_EQ(texts[223], "707070");
    EXPECT_EQ(texts[233], "FFF");

    const CColorPicker picker;
    EXPECT_EQ(picker.Count(CColorPicker::Palette), 234);
    EXPECT_TRUE(picker.TabVisible(CColorPicker::Palette));
    EXPECT_FALSE(picker.TabVisible(CColorPicker::Theme));
    EXPECT_FALSE(picker.TabVisible(CColorPicker::Recent));
    EXPECT_EQ(picker.Swatches(CColorPicker::Palette)[228].Color, 0xAAAAAA);
}

TEST(CColorPickerTest, ResultTextsOfPickedAndTypedColours) {
    struct Case {
        const char* input;
        bool typed;
        const char* color;
        const char* colorValue;
    };
    const Case cases[] = {
        {"336699", false, "#369", "336699"},    {"CC3399", false, "#C39", "CC3399"},
        {"707070", false, "#707070", "707070"}, {"777", false, "#777", "777777"},
        {"abc", true, "#ABC", "AABBCC"},        {"12G4", true, "#124", "112244"},
        {"F", true, "#F00000", "F00000"},       {"FFFF", true, "#FF0", "FFFF00"},
        {"", true, "#000", "000000"},           {" 1a2B3c ", true, "#1A2B3C", "1A2B3C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        CColorPicker picker;
        if (c.typed) {
            // The box holds capitals: the dialog upper-cases what is typed.
            std::string typed = c.input;
            std::transform(typed.begin(), typed.end(), typed.begin(), ::toupper);
            TypeAndAccept(picker, typed);
        } else {
            PickAndAccept(picker, c.input);
        }
        EXPECT_EQ(picker.Color(), c.color);
        EXPECT_EQ(picker.ColorValue(), c.colorValue);
        EXPECT_EQ(picker.ReturnCode(), 1);
    }
}

TEST(CColorPickerTest, HexBoxKeepsOnlyDigitsAndReadsShortAndPartialForms) {
    EXPECT_EQ(CColorPicker::HexKept("12G4"), "124");
    EXPECT_EQ(CColorPicker::HexKept("  #ab C "), "C");
    EXPECT_EQ(CColorPicker::HexBoxColor("ABC"), Utility::ColorFromHex("AABBCC"));
    EXPECT_EQ(CColorPicker::HexBoxColor("AB"), Utility::ColorFromHex("AB0000"));
    EXPECT_EQ(CColorPicker::HexBoxColor(""), 0);

    CColorPicker picker;
    picker.HexTyped("12G4");
    EXPECT_EQ(picker.HexText(), "124");
    EXPECT_EQ(picker.CurrentName(), "");
    EXPECT_EQ(picker.CurrentColor(), Utility::ColorFromHex("112244"));
}

TEST(CColorPickerTest, ThemeSwatchGivesItsReferenceOnlyWhileTheBoxIsTicked) {
    for (bool ticked : {true, false}) {
        CColorPicker picker;
        picker.SetInitialColor(0, "000");
        EXPECT_FALSE(picker.UseThemeReferenceVisible());
        EXPECT_EQ(picker.AddColor(CColorPicker::Theme, "#336699", "theme:body.color"), 0);
        EXPECT_EQ(picker.AddColor(CColorPicker::Theme, "ff0000", "theme:h1.color"), 1);
        EXPECT_TRUE(picker.TabVisible(CColorPicker::Theme));
        EXPECT_TRUE(picker.UseThemeReferenceVisible());
        picker.ShowTab(CColorPicker::Theme);
        EXPECT_TRUE(picker.UseThemeReferenceEnabled());
        picker.SetUseThemeReference(ticked);
        picker.Choose(CColorPicker::Theme, 0);
        EXPECT_EQ(picker.ThemeLabel(), "theme:body.color");
        // Another tab disables the box but keeps it ticked.
        picker.ShowTab(CColorPicker::Palette);
        EXPECT_FALSE(picker.UseThemeReferenceEnabled());
        picker.Ok();
        EXPECT_EQ(picker.Color(), ticked ? "theme:body.color" : "#369");
        EXPECT_EQ(picker.ColorValue(), "336699");
        // Closing clears the theme set and hides its tab and the box again.
        EXPECT_FALSE(picker.TabVisible(CColorPicker::Theme));
        EXPECT_FALSE(picker.UseThemeReferenceVisible());
        EXPECT_EQ(picker.ShownTab(), CColorPicker::Palette);
    }
}

TEST(CColorPickerTest, TypingOrAnInitialReferenceGivesTheColourNotTheReference) {
    CColorPicker picker;
    picker.AddColor(CColorPicker::Theme, "336699", "theme:body.color");
    picker.Choose(CColorPicker::Theme, 0);
    picker.HexTyped("ABC");
    picker.Ok();
    EXPECT_EQ(picker.Color(), "#ABC");

    // A field holding a reference opens on its resolved colour.
    picker.SetInitialColor(Utility::ColorFromHex("336699"), "theme:body.color");
    EXPECT_EQ(picker.ThemeLabel(), "theme:body.color");
    EXPECT_EQ(picker.HexText(), "336699");
    EXPECT_EQ(picker.InitialColor(), picker.CurrentColor());
    picker.Ok();
    EXPECT_EQ(picker.Color(), "#369");

    // One leading "#" leaves the caller's name.
    picker.SetInitialColor(0xFFFFFF, "#fff");
    EXPECT_EQ(picker.CurrentName(), "fff");
    EXPECT_EQ(picker.ThemeLabel(), "");
}

TEST(CColorPickerTest, CancelGivesNothingAndAddsNoRecentColour) {
    CColorPicker picker;
    PickAndAccept(picker, "336699");
    picker.HexTyped("ABC");
    picker.Cancel();
    EXPECT_EQ(picker.ReturnCode(), 2);
    EXPECT_EQ(picker.Color(), "");
    EXPECT_EQ(picker.ColorValue(), "336699");
    EXPECT_EQ(picker.Count(CColorPicker::Recent), 1);
}

TEST(CColorPickerTest, RecentColoursKeepTheirCellsAndReplaceTheLeastRecentWhenFull) {
    CColorPicker picker;
    EXPECT_FALSE(picker.TabVisible(CColorPicker::Recent));
    PickAndAccept(picker, "336699");
    EXPECT_TRUE(picker.TabVisible(CColorPicker::Recent));
    // The same colour again, picked from the palette or typed, takes no second cell.
    picker.SetInitialColor(0, "000");
    TypeAndAccept(picker, "336699");
    EXPECT_EQ(picker.Count(CColorPicker::Recent), 1);
    EXPECT_EQ(picker.Swatches(CColorPicker::Recent)[0].Name, "336699");

    // Fill the set: 233 more different colours.
    for (int n = 1; n < CColorPicker::MaxSwatches; ++n) {
        picker.SetInitialColor(0, "000");
        TypeAndAccept(picker, Utility::ColorToHex(0x010000 * n + 7));
    }
    ASSERT_EQ(picker.Count(CColorPicker::Recent), CColorPicker::MaxSwatches);
    // Accepting the first colour once more makes cell 1 the least recent one.
    picker.SetInitialColor(0, "000");
    TypeAndAccept(picker, "336699");
    picker.SetInitialColor(0, "000");
    TypeAndAccept(picker, "FEDCBA");
    EXPECT_EQ(picker.Count(CColorPicker::Recent), CColorPicker::MaxSwatches);
    EXPECT_EQ(picker.Swatches(CColorPicker::Recent)[0].Name, "336699");
    EXPECT_EQ(picker.Swatches(CColorPicker::Recent)[1].Name, "FEDCBA");
    EXPECT_EQ(picker.Swatches(CColorPicker::Recent)[1].Color, Utility::ColorFromHex("FEDCBA"));
}

TEST(CColorPickerTest, HighlightMarksEverySwatchOfTheCurrentColourInContrast) {
    CColorPicker picker;
    const auto& palette = picker.Swatches(CColorPicker::Palette);
    // Black at start: both black swatches, the later one matching, in yellow.
    EXPECT_TRUE(palette[198].Highlighted);
    EXPECT_TRUE(palette[216].Highlighted);
    EXPECT_EQ(picker.Matching(CColorPicker::Palette), 216);
    EXPECT_EQ(picker.HighlightColor(), CColorPicker::Yellow);
    EXPECT_EQ(
        std::count_if(palette.begin(), palette.end(), [](const auto& s) { return s.Highlighted; }),
        2);

    picker.HexTyped("FFFF00");
    EXPECT_EQ(picker.HighlightColor(), CColorPicker::Black);
    EXPECT_FALSE(palette[198].Highlighted);
    EXPECT_TRUE(palette[17].Highlighted);
    picker.HexTyped("000080");
    EXPECT_EQ(picker.HighlightColor(), CColorPicker::Yellow);
    EXPECT_EQ(picker.Matching(CColorPicker::Palette), CColorPicker::None);

    // Swatches added later wait for the next change of the current colour.
    picker.AddColor(CColorPicker::Theme, "000080", "theme:a.color");
    EXPECT_FALSE(picker.Swatches(CColorPicker::Theme)[0].Highlighted);
    picker.HexTyped("000080");
    EXPECT_TRUE(picker.Swatches(CColorPicker::Theme)[0].Highlighted);
}

TEST(CColorPickerTest, DoubleClickAcceptsTheSwatchTheFirstClickChose) {
    CColorPicker picker;
    const int position = PalettePosition(picker, "CC3399");
    picker.Choose(CColorPicker::Palette, position);
    EXPECT_TRUE(picker.DoubleClick(CColorPicker::Palette, position));
    EXPECT_EQ(picker.Color(), "#C39");

    // Double-clicking another swatch than the last chosen only chooses it; empty cells do
    // nothing.
    picker.SetInitialColor(0, "000");
    EXPECT_FALSE(picker.DoubleClick(CColorPicker::Palette, 5));
    EXPECT_EQ(picker.LastChosen(CColorPicker::Palette), 5);
    EXPECT_FALSE(picker.DoubleClick(CColorPicker::Recent, 3));
    EXPECT_EQ(picker.HexText(), picker.Swatches(CColorPicker::Palette)[5].Name);
}

TEST(CColorPickerTest, ToolTipsAndHitTesting) {
    CColorPicker picker;
    picker.AddColor(CColorPicker::Theme, "#336699", "Theme:body.color");
    EXPECT_EQ(picker.ToolTip(CColorPicker::Theme, 0), "Theme:body.color (336699)");
    EXPECT_EQ(picker.ToolTip(CColorPicker::Palette, PalettePosition(picker, "AAA")), "AAA");
    // Cells of 19 pixels: column 2 of row 1 is position 20; right of column 17 is nothing.
    EXPECT_EQ(picker.SwatchAt(CColorPicker::Palette, 40, 20, 19, 19), 20);
    EXPECT_EQ(picker.SwatchAt(CColorPicker::Palette, 18 * 19, 0, 19, 19), CColorPicker::None);
    EXPECT_EQ(picker.SwatchAt(CColorPicker::Theme, 19, 0, 19, 19), CColorPicker::None);
    EXPECT_EQ(picker.SwatchAt(CColorPicker::Theme, 0, 0, 19, 19), 0);
}

TEST(CColorPickerTest, AFullSetTakesNoMoreSwatches) {
    CColorPicker picker;
    EXPECT_EQ(picker.AddColor(CColorPicker::Palette, "123456", ""), CColorPicker::None);
    EXPECT_EQ(picker.Count(CColorPicker::Palette), CColorPicker::MaxSwatches);
    EXPECT_THROW(picker.AddColor(3, "123456", ""), std::out_of_range);
}

} // namespace
