/*
 * Computes window rectangles from stored values, the current window and the screen, without
 * touching a window. Each function returns a new placement and leaves its arguments unchanged.
 */
#include "ui/model/WindowPlacementRules.h"

#include <algorithm>

namespace WindowPlacementRules {

namespace {

int32_t Or(int32_t value, int32_t fallback) {
    return value == WindowPlacement::Unset ? fallback : value;
}

} // namespace

WindowPlacement CenterOnScreen(const WindowPlacement& current, int32_t screenWidth,
                               int32_t screenHeight) {
    WindowPlacement placement = current;
    // A window 800 wide on a screen of 1920 goes to 960 - 400 = 560; one wider than the screen
    // gets a negative place.
    placement.Left = screenWidth / 2 - current.Width / 2;
    placement.Top = screenHeight / 2 - current.Height / 2;
    return placement;
}

bool HasStored(const WindowPlacement& stored) {
    return stored.Left != WindowPlacement::Unset;
}

WindowPlacement Restore(const WindowPlacement& stored, const WindowPlacement& current,
                        int32_t screenWidth, int32_t screenHeight, bool sizable,
                        bool neverMinimized) {
    WindowPlacement placement;
    // No lower bound: a screen left of or above the primary one has negative places.
    placement.Left = std::min(Or(stored.Left, current.Left), screenWidth - VisibleMargin);
    // On a screen 1080 high a stored top of 1500 becomes 980, which leaves the margin of 100
    // visible.
    placement.Top = std::min(Or(stored.Top, current.Top), screenHeight - VisibleMargin);
    if (sizable) {
        placement.Width = std::min(Or(stored.Width, current.Width), screenWidth);
        placement.Height = std::min(Or(stored.Height, current.Height), screenHeight);
    } else {
        placement.Width = current.Width;
        placement.Height = current.Height;
    }
    placement.WindowState = Or(stored.WindowState, KeepState);
    if (neverMinimized && placement.WindowState == WindowPlacement::Minimised)
        placement.WindowState = WindowPlacement::Normal;
    return placement;
}

WindowPlacement KeepOnScreen(const WindowPlacement& placement, const ScreenArea& screen,
                             const WindowFrame& frame, bool sizable) {
    WindowPlacement kept = placement;
    // The nearest place that still leaves room for the frame: a border of 4 and a title of 30 on
    // an area at 0, 0 give left 4 and top 34.
    const int32_t left = screen.Left + frame.Border;
    const int32_t top = screen.Top + frame.Title + frame.Border;
    // At least 1, so a tiny or empty area cannot make the room zero or negative.
    const int32_t roomWidth = std::max(1, screen.Width - 2 * frame.Border);
    const int32_t roomHeight = std::max(1, screen.Height - frame.Title - 2 * frame.Border);
    if (sizable) {
        kept.Width = std::min(kept.Width, roomWidth);
        kept.Height = std::min(kept.Height, roomHeight);
    }
    // The size must be settled first, as the place depends on it. With left 4, room 1912 and width
    // 800, a place of 1500 is pulled back to 1116. The outer max comes last, so a window wider
    // than the room keeps its left edge in view.
    kept.Left = std::max(left, std::min(kept.Left, left + roomWidth - kept.Width));
    kept.Top = std::max(top, std::min(kept.Top, top + roomHeight - kept.Height));
    return kept;
}

} // namespace WindowPlacementRules
