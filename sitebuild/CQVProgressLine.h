#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The text of a terminal build's one updating line per step, e.g.
// "Person pages: 1200 of 10000 (12%), 300/s, 4 s elapsed, 29 s left". Pure functions, so the
// wording is tested without a terminal; CQVTerminalBuildHost decides when to draw it.
class CQVProgressLine {
public:
    // The line of step: count of total items done in seconds (count 0: no count yet, and
    // detail, the step's latest status text, stands in its place). A step that has run a
    // second or more shows how long; one that knows its total shows its share and the time
    // left at its rate so far.
    static std::string Format(std::string_view step, std::string_view detail, int64_t count,
                              int64_t total, double seconds);
    // The count a status text ends with: "Person page 12 of 400" gives 12 of 400. False when
    // the text does not end with "N of M" (a title that merely ends with a number).
    static bool ParseCount(std::string_view text, int64_t& count, int64_t& total);
    // A span of time for people: "4 s", "1:05", "2:03:04".
    static std::string Duration(double seconds);
};
