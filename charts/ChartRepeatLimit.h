#pragma once

#include <cstdint>

// Without the duplicate setting a chart draws a person it meets again once more in full, with
// his ancestors or descendants. Where the lines of a family meet again and again (cousins who
// marry, generation after generation) that doubles the chart with every generation, until no
// browser can show the page. Once a chart holds this many boxes or entries, a person met again
// is drawn as a repeat with the button to his first box, as with the setting.
constexpr int32_t ChartRepeatLimit = 1000;
