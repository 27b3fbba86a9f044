/*
 * Works out where a scroll bar action moves the thumb, and decides whether a position still has to
 * be announced. Act is a calculation on the bar's range, page, value and drag position plus the
 * step set for that bar. Report compares the position it reads with the last one remembered for
 * that bar and calls the handler when they differ.
 */
#include "ui/model/CScrollBarsModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Model = CScrollBarsModel;

TEST(CScrollBarsModelTest, ActionsMoveWithinTheRange) {
    Model model;
    model.SetSmallChange(Model::Vertical, 30);
    struct Case {
        int action;
        int value;
        std::optional<int> position;
        bool scrolling;
    };
    // Range 0..100, page 40, thumb dragged to 77.
    const Case cases[] = {
        {Model::LineUp, 50, 20, false},    {Model::LineUp, 10, 0, false},
        {Model::LineDown, 50, 80, false},  {Model::LineDown, 90, 100, false},
        {Model::PageUp, 50, 10, false},    {Model::PageDown, 50, 90, false},
        {Model::ThumbTrack, 50, 77, true}, {Model::Top, 50, 0, false},
        {Model::Bottom, 50, 100, false},   {Model::EndScroll, 50, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const Model::Move move = model.Act(Model::Vertical, c.action, {0, 100, 40, c.value, 77});
        EXPECT_EQ(move.Position, c.position);
        EXPECT_TRUE(move.Report);
        EXPECT_EQ(move.Scrolling, c.scrolling);
    }
    for (int action : {static_cast<int>(Model::ThumbPosition), 9}) {
        const Model::Move move = model.Act(Model::Vertical, action, {0, 100, 40, 50, 77});
        EXPECT_FALSE(move.Position);
        EXPECT_FALSE(move.Report);
    }
    // The horizontal bar keeps its own step.
    EXPECT_EQ(model.Act(Model::Horizontal, Model::LineDown, {0, 100, 40, 50, 0}).Position, 51);
    EXPECT_THROW(model.Act(2, Model::LineDown, {}), std::out_of_range);
}

TEST(CScrollBarsModelTest, EachNewPositionIsAnnouncedOnce) {
    Model model;
    int position = 0;
    std::vector<std::pair<int, bool>> events;
    const auto announce = [&](int bar, bool scrolling) { events.emplace_back(bar, scrolling); };
    const auto read = [&] { return position; };

    // Position 0 is what a new model remembers, so nothing is announced.
    model.Report(Model::Vertical, false, read, announce);
    EXPECT_TRUE(events.empty());
    position = 12;
    model.Report(Model::Vertical, true, read, announce);
    // The scrolling flag changed but the position did not, so this call stays silent.
    model.Report(Model::Vertical, false, read, announce);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(1, true));
    // Each bar remembers its own last position.
    model.Report(Model::Horizontal, false, read, announce);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], std::make_pair(0, false));

    // A handler that moves the bar itself: the position it leaves is not announced again.
    position = 20;
    model.Report(Model::Vertical, false, read, [&](int bar, bool scrolling) {
        announce(bar, scrolling);
        // The model has to read the position again after the handler returns. If it remembered 20
        // instead, the next report would announce the 0 the handler had set.
        position = 0;
    });
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(model.LastReported(Model::Vertical), 0);
    model.Report(Model::Vertical, false, read, announce);
    EXPECT_EQ(events.size(), 3u);
}

} // namespace
