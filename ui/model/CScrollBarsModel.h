#pragma once

#include <array>
#include <functional>
#include <optional>

// The scroll bars of a window without the widgets: what each scroll action does to a bar's
// position, and the rule that announces every new position once. Bar 0 is the horizontal bar,
// bar 1 the vertical one. Max is the largest position (the range's end less the page).
class CScrollBarsModel {
public:
    enum Bar : int { Horizontal = 0, Vertical = 1 };
    // The system's scroll codes.
    enum Action : int {
        LineUp = 0,
        LineDown = 1,
        PageUp = 2,
        PageDown = 3,
        ThumbPosition = 4,
        ThumbTrack = 5,
        Top = 6,
        Bottom = 7,
        EndScroll = 8,
    };

    struct Range {
        int Min = 0;
        int Max = 0;
        int LargeChange = 0;
        int Value = 0;
        // Where the dragged thumb stands (ThumbTrack only).
        int TrackPosition = 0;
    };

    // What an action asks for: a new position (none keeps it), whether to report after it and
    // whether the report carries the scrolling mark (the thumb is being dragged).
    struct Move {
        std::optional<int> Position;
        bool Report = false;
        bool Scrolling = false;
    };

    // Raises Scroll (scrolling) or Change for a bar.
    using Announce = std::function<void(int bar, bool scrolling)>;

    Move Act(int bar, int action, const Range& range) const;

    // Announces the bar's position when it differs from the one last announced; the
    // position is read again after the event, so a handler that moves the bar itself is not
    // announced a second time.
    void Report(int bar, bool scrolling, const std::function<int()>& position,
                const Announce& announce);

    int SmallChange(int bar) const { return m_smallChange.at(Index(bar)); }
    void SetSmallChange(int bar, int step) { m_smallChange.at(Index(bar)) = step; }
    int LastReported(int bar) const { return m_lastReported.at(Index(bar)); }

private:
    static std::size_t Index(int bar);

    std::array<int, 2> m_smallChange{1, 1};
    std::array<int, 2> m_lastReported{0, 0};
};
