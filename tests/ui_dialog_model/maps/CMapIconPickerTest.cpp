#include "ui/dialogs/maps/CMapIconPicker.h"

#include <gtest/gtest.h>

namespace {

TEST(MapIconPicker, NamesOfTheGrid) {
    const struct {
        int Row, Column;
        const char* Name;
    } cases[] = {{0, 0, "full-red"},        {0, 9, "full-black"}, {1, 6, "small-lightblue"},
                 {1, 4, "small-darkgreen"}, {2, 0, "full-01"},    {3, 4, "full-15"},
                 {4, 9, "full-30"},         {5, 3, ""},           {2, 10, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CMapIconPicker::IconName(c.Row, c.Column), c.Name) << c.Row << "," << c.Column;
}

TEST(MapIconPicker, PointingAndClicking) {
    CMapIconPicker picker;
    // A click before the mouse has moved over the picture chooses nothing.
    EXPECT_FALSE(picker.Click());
    EXPECT_EQ(picker.Result(), "");

    EXPECT_TRUE(picker.Point(4 * 32 + 5, 3 * 34 + 33));
    EXPECT_EQ(picker.Current(), (CMapIconPicker::Cell{4, 3}));
    EXPECT_FALSE(picker.Point(4 * 32 + 30, 3 * 34));
    // Moving to the next cell hands the old one back for its plain outline.
    EXPECT_TRUE(picker.Point(5 * 32, 3 * 34));
    EXPECT_EQ(picker.Previous(), (CMapIconPicker::Cell{4, 3}));
    EXPECT_EQ(picker.Click(), "full-16");

    // The one-pixel margin at the right and at the bottom chooses "" (the window closes).
    for (const auto& [x, y] : {std::pair{320, 10}, std::pair{10, 170}, std::pair{400, 400}}) {
        CMapIconPicker margin;
        EXPECT_TRUE(margin.Point(x, y));
        EXPECT_EQ(margin.Click(), "") << x << "," << y;
    }
}

} // namespace
