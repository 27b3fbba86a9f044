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

} // namespace WindowPlacementRules
