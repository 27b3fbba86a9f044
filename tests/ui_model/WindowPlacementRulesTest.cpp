/*
 * Pins down how a stored window rectangle becomes the one a window opens with, using plain numbers
 * and no real window. Stored values pass through Restore, which fills gaps from the current
 * placement and limits them to a screen size, while KeepOnScreen fits a placement and its frame
 * into a screen area. The tables pair each input with a hand-worked result.
 */
#include "ui/model/WindowPlacementRules.h"

#include <gtest/gtest.h>

using namespace WindowPlacementRules;

namespace {

WindowPlacement Rect(int32_t left, int32_t top, int32_t width, int32_t height,
                     int32_t state = WindowPlacement::Unset) {
    WindowPlacement placement;
    placement.Left = left;
    placement.Top = top;
    placement.Width = width;
    placement.Height = height;
    placement.WindowState = state;
    return placement;
}

// Each field has its own non-fatal check, so one run shows every field that differs; the callers'
// SCOPED_TRACE adds the case name.
void ExpectRect(const WindowPlacement& actual, const WindowPlacement& expected) {
    EXPECT_EQ(actual.Left, expected.Left);
    EXPECT_EQ(actual.Top, expected.Top);
    EXPECT_EQ(actual.Width, expected.Width);
    EXPECT_EQ(actual.Height, expected.Height);
    EXPECT_EQ(actual.WindowState, expected.WindowState);
}

// Source of the fallback values below: a fixed border takes its 400 x 300, a missing top its 20.
const WindowPlacement Current = Rect(10, 20, 400, 300, WindowPlacement::Normal);

TEST(WindowPlacementRulesTest, NothingStoredCentresWithTheDesignSize) {
    WindowPlacement nothing;
    EXPECT_FALSE(HasStored(nothing));
    // The halves are whole numbers: 1025 / 2 - 401 / 2 = 512 - 200 = 312 from the left, 384 - 150
    // = 234 from the top.
    ExpectRect(CenterOnScreen(Rect(0, 0, 401, 301), 1025, 769),
               Rect(512 - 200, 384 - 150, 401, 301));
}

TEST(WindowPlacementRulesTest, StoredPlacementIsKeptOnTheScreen) {
    struct Case {
        const char* what;
        WindowPlacement stored;
        bool sizable;
        WindowPlacement expected;
    };
    // Far positions are pulled back until 100 units remain on screen, so 5000 becomes 1180 and
    // 3000 becomes 924. Negative positions stay, as a second screen may lie there.
    const Case cases[] = {
        {"as stored", Rect(50, 60, 500, 400, 0), true, Rect(50, 60, 500, 400, 0)},
        {"beyond the right and bottom edges", Rect(5000, 3000, 500, 400, 0), true,
         Rect(1280 - 100, 1024 - 100, 500, 400, 0)},
        {"larger than the screen", Rect(0, 0, 3000, 2000, 2), true, Rect(0, 0, 1280, 1024, 2)},
        {"a screen left of the primary one", Rect(-900, -50, 500, 400, 0), true,
         Rect(-900, -50, 500, 400, 0)},
        {"fixed border keeps its size", Rect(50, 60, 900, 900, 0), false,
         Rect(50, 60, 400, 300, 0)},
        {"minimised opens normal", Rect(50, 60, 500, 400, 1), true, Rect(50, 60, 500, 400, 0)},
        {"missing values take the current ones",
         Rect(50, WindowPlacement::Unset, WindowPlacement::Unset, 200), true,
         Rect(50, 20, 400, 200, KeepState)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One stored value is enough: the last case has just a left and a height.
        EXPECT_TRUE(HasStored(c.stored));
        ExpectRect(Restore(c.stored, Current, 1280, 1024, c.sizable, true), c.expected);
    }
}

// A place kept from a larger screen or scale left the title bar, toolbar or buttons out of
// reach: only the size was brought back to the screen.
TEST(WindowPlacementRulesTest, KeptOnScreenWhollyWithItsFrame) {
    const ScreenArea screen{100, 30, 960, 540};
    // The frame lies outside the placement's size: 4 on each side and 20 more on top. The first
    // usable point is 100 + 4 = 104 and 30 + 4 + 20 = 54, and the largest size is 960 - 8 = 952 by
    // 540 - 28 = 512.
    const WindowFrame frame{4, 20};
    struct Case {
        const char* what;
        WindowPlacement placement;
        bool sizable;
        WindowPlacement expected;
    };
    const Case cases[] = {
        {"inside stays", Rect(300, 200, 400, 300, 0), true, Rect(300, 200, 400, 300, 0)},
        {"past the right and bottom edges moves back", Rect(643, 380, 600, 300, 0), true,
         Rect(100 + 960 - 4 - 600, 30 + 540 - 4 - 300, 600, 300, 0)},
        {"larger than the screen shrinks to it", Rect(643, 380, 960, 680, 2), true,
         Rect(104, 54, 952, 512, 2)},
        {"left of and above the screen comes onto it", Rect(-500, -80, 400, 300, 0), true,
         Rect(104, 54, 400, 300, 0)},
        {"a fixed window keeps its size at the top left", Rect(643, 380, 1000, 700, 0), false,
         Rect(104, 54, 1000, 700, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRect(KeepOnScreen(c.placement, screen, frame, c.sizable), c.expected);
    }
}

TEST(WindowPlacementRulesTest, MinimisedStateIsKeptWhenAllowed) {
    // The last argument decides: true turns state 1 into 0 in the table above, false lets it
    // through.
    EXPECT_EQ(Restore(Rect(0, 0, 10, 10, 1), Current, 1280, 1024, true, false).WindowState, 1);
}

} // namespace
