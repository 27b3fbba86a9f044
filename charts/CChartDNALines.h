#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// The lines of descent of a DNA or multiple-relationship chart: for each member the path from
// the progenitor down to the member, found by searching the member's ancestors (fathers only
// for a Y line, fathers and mothers otherwise, the shortest path winning), then ordered so
// that each line shares the longest run of ancestors with the line before it, and with the
// shared ancestors cleared from the later line so that they are drawn once.
class CChartDNALines {
public:
    using Line = std::vector<int32_t>;
    // The father and mother (0 for none) of a person; false when the person cannot be loaded.
    using ParentsOf = std::function<bool(int32_t person, int32_t& father, int32_t& mother)>;

    // The longest path the search follows: a line holds at most this many people.
    static constexpr int32_t MaxPath = 1024;

    CChartDNALines(ParentsOf parents, bool followFather, bool followMother);

    // The chart title, named in the error of an ancestor that cannot be loaded.
    void SetChartTitle(std::string title) { m_title = std::move(title); }

    // The member's line, progenitor first and member last; empty when no followed path of at
    // most MaxPath people reaches the progenitor. Among paths of equal length the first found
    // (fathers before mothers) wins. A person met again at no better depth is not searched
    // again, so loops in the parent data end and wide trees stay cheap.
    Line FindLine(int32_t progenitor, int32_t member);

    // Orders the lines from the first: each following line is the one that shares the longest
    // leading run with the line before it (the earliest wins a tie). A line that is a leading
    // part of another (or equal to it) is merged into the longer one.
    static void OrderLines(std::vector<Line>& lines);
    // Sets to 0 the leading entries each line shares with the line before it.
    static void ClearSharedPrefixes(std::vector<Line>& lines);

private:
    bool FindProgenitor(int32_t depth, int32_t person);

    ParentsOf m_parents;
    bool m_followFather;
    bool m_followMother;
    std::string m_title;
    // The search in progress.
    int32_t m_target = 0;
    int32_t m_bestDepth = MaxPath;
    Line m_path;
    Line m_found;
    // The smallest depth each person was searched at.
    std::unordered_map<int32_t, int32_t> m_searchedAt;
};
