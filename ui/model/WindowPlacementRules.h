#pragma once

#include "ui/model/CQVProgram.h"

// Where a resizable window reopens: its stored placement, kept on the primary screen, or the
// middle of the screen when nothing is stored. All values are pixels.
namespace WindowPlacementRules {

// How much of a window stays on the screen when its stored place lies beyond the right or
// bottom edge.
inline constexpr int32_t VisibleMargin = 100;
// The state a restored window keeps as it is.
inline constexpr int32_t KeepState = -1;

// The window's rectangle moved to the middle of the screen, its size kept.
WindowPlacement CenterOnScreen(const WindowPlacement& current, int32_t screenWidth,
                               int32_t screenHeight);
// The placement to apply: stored values (Unset where missing: the current value serves),
// pulled back so that a strip of the window stays on the screen; a fixed-border window keeps
// its size. WindowState is KeepState when none is stored, and a stored minimised state
// becomes normal when neverMinimized.
WindowPlacement Restore(const WindowPlacement& stored, const WindowPlacement& current,
                        int32_t screenWidth, int32_t screenHeight, bool sizable,
                        bool neverMinimized);
// True when the stored placement is worth restoring at all (a left edge is stored).
bool HasStored(const WindowPlacement& stored);

// The part of a screen that windows may take (the desktop's panels left out).
struct ScreenArea {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};
// What the desktop draws around a window's own rectangle: a border on each side and a title
// bar above.
struct WindowFrame {
    int32_t Border = 0, Title = 0;
};
// The placement moved, and for a sizable window shrunk, so that the window with its frame
// lies wholly on the screen area: a place or size kept from another screen or scale would
// leave its title bar, toolbar or buttons out of reach. A fixed window larger than the area
// keeps its size at the area's top left.
WindowPlacement KeepOnScreen(const WindowPlacement& placement, const ScreenArea& screen,
                             const WindowFrame& frame, bool sizable);

} // namespace WindowPlacementRules
