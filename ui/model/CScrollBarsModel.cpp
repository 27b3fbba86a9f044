/*
 * Works out where a scroll action takes a bar and announces changes of position. Act only computes
 * a Move from the range it is given; Report reads the position through a callback and compares it
 * with the last one announced for that bar.
 */
#include "ui/model/CScrollBarsModel.h"

#include <stdexcept>
#include <string>

std::size_t CScrollBarsModel::Index(int bar) {
    if (bar != Horizontal && bar != Vertical)
        throw std::out_of_range("CScrollBarsModel: no scroll bar " + std::to_string(bar));
    return static_cast<std::size_t>(bar);
}

CScrollBarsModel::Move CScrollBarsModel::Act(int bar, int action, const Range& range) const {
    const int small = SmallChange(bar);
    switch (action) {
    case LineUp: {
        // With Value 1, a step of 3 and Min 0 the result would be -2, so it is held at 0.
        const int next = range.Value - small;
        return {next < range.Min ? range.Min : next, true, false};
    }
    case LineDown: {
        const int next = range.Value + small;
        return {next > range.Max ? range.Max : next, true, false};
    }
    case PageUp:
        return {range.Value - range.LargeChange, true, false};
    case PageDown:
        return {range.Value + range.LargeChange, true, false};
    case ThumbTrack:
        return {range.TrackPosition, true, true};
    case Top:
        return {range.Min, true, false};
    case Bottom:
        return {range.Max, true, false};
    case EndScroll:
        return {std::nullopt, true, false};
    // ThumbPosition lands here with the unknown codes: no move and no report.
    default:
        return {};
    }
}

void CScrollBarsModel::Report(int bar, bool scrolling, const std::function<int()>& position,
                              const Announce& announce) {
    const std::size_t index = Index(bar);
    // The last announced position starts at 0, so a bar still standing at 0 is not announced.
    if (position() == m_lastReported[index])
        return;
    announce(bar, scrolling);
    m_lastReported[index] = position();
}
