#pragma once

#include <cstdint>

// One box of a DNA chart's signature tree. The tree mirrors the drawn boxes, its root being
// the progenitor; nodes live in one vector and name each other by index (-1 for none), so a
// tree is released with its vector and never walks freed memory.
struct CQVDnaNode {
    int32_t PersonID = 0; // the box's person number
    int32_t Line = 0;     // the box's cell
    int32_t Generation = 0;
    int32_t Child = -1;   // the first child
    int32_t Sibling = -1; // the next node with the same parent
};
