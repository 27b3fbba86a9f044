/*
 * Saves a window's placement and its grid's column widths under a settings key and restores them,
 * fitted to the current screen. A key must be set before saving or restoring; without one those
 * operations raise an error. Placement and grid go to separate sub-keys, Window and Grid. The
 * tests save with one object and restore with another, so the values have to pass through the
 * settings store.
 */
#include "ui/model/CSizeAndPosition.h"

#include "foundation/UserSettings.h"
#include "platform/base/QVError.h"
#include "platform/settings/SettingsStore.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr const char* Key = "Software\\Harvelin\\Quorvel 8\\Windows\\Find Items";

class CSizeAndPositionTest : public testing::Test {
protected:
    // The members are built in the order they are declared: folder, store in that folder, settings
    // on that store. Reordering them would hand a constructor something not yet built.
    CSizeAndPositionTest() : m_store(m_scratch.Path() / "settings"), m_settings(m_store) {}

    // Returns a new object each time, so nothing carries over in memory between a save and a
    // restore.
    CSizeAndPosition Stored() {
        CSizeAndPosition stored(m_settings);
        stored.SetRegistryKey(Key);
        return stored;
    }

    ScratchFolder m_scratch;
    SettingsStore m_store;
    UserSettings m_settings;
};

WindowPlacement Placement(int32_t left, int32_t top, int32_t width, int32_t height,
                          int32_t state = WindowPlacement::Normal) {
    WindowPlacement placement;
    placement.Left = left;
    placement.Top = top;
    placement.Width = width;
    placement.Height = height;
    placement.WindowState = state;
    return placement;
}

TEST_F(CSizeAndPositionTest, EveryOperationNeedsTheKey) {
    CSizeAndPosition unset(m_settings);
    // Asking whether anything is stored is no error: the window is then centred.
    EXPECT_FALSE(unset.HasStoredPosition());
    const WindowPlacement current = Placement(0, 0, 100, 100);
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"CSizeAndPosition:RestorePosition",
         [&] { unset.RestorePosition(current, 800, 600, true, true); }},
        {"CSizeAndPosition:SavePosition", [&] { unset.SavePosition(current); }},
        {"CSizeAndPosition:RestoreGrid", [&] { unset.RestoreGrid({10}); }},
        {"CSizeAndPosition:SaveGrid", [&] { unset.SaveGrid({10}); }},
    };
    for (const auto& [source, operation] : operations) {
        try {
            operation();
            // Without this an operation that raised nothing would pass unnoticed.
            ADD_FAILURE() << source << " did not fail";
        } catch (const QVError& error) {
            EXPECT_EQ(error.Number(), -1);
            EXPECT_EQ(error.Description(), "Registry Key not set");
            EXPECT_EQ(error.Source(), source);
        }
    }
}

TEST_F(CSizeAndPositionTest, PlacementGoesUnderTheWindowSubKeyAndComesBack) {
    Stored().SavePosition(Placement(40, 50, 300, 200, WindowPlacement::Maximised));
    // Reads the raw setting to pin down where and how it is stored. A changed sub-key, value name
    // or type would still survive a save and restore, but would lose the placements users already
    // have.
    const RegistryValue left = m_settings.ReadUserValue(std::string(Key) + "\\Window", "Left");
    ASSERT_TRUE(std::holds_alternative<int32_t>(left));
    EXPECT_EQ(std::get<int32_t>(left), 40);

    CSizeAndPosition stored = Stored();
    EXPECT_TRUE(stored.HasStoredPosition());
    // The placement passed in differs from the saved one in position, size and state, so the
    // expected values can come from the settings alone.
    const WindowPlacement restored =
        stored.RestorePosition(Placement(0, 0, 100, 100), 1024, 768, true, true);
    EXPECT_EQ(restored.Left, 40);
    EXPECT_EQ(restored.Top, 50);
    EXPECT_EQ(restored.Width, 300);
    EXPECT_EQ(restored.Height, 200);
    EXPECT_EQ(restored.WindowState, WindowPlacement::Maximised);
}

TEST_F(CSizeAndPositionTest, NothingStoredAndWindowsOffTheScreen) {
    EXPECT_FALSE(Stored().HasStoredPosition());

    Stored().SavePosition(Placement(5000, 4000, 3000, 300, WindowPlacement::Minimised));
    const WindowPlacement current = Placement(10, 10, 200, 150);
    const WindowPlacement sizable = Stored().RestorePosition(current, 1024, 768, true, true);
    // A window beyond the right or bottom edge is pulled back to leave 100 units on the screen:
    // 5000 becomes 924 and 4000 becomes 668. The width of 3000 is cut to the screen's 1024, while
    // the height of 300 fits and stands. A stored minimised state is restored as normal here.
    EXPECT_EQ(sizable.Left, 1024 - 100);
    EXPECT_EQ(sizable.Top, 768 - 100);
    EXPECT_EQ(sizable.Width, 1024);
    EXPECT_EQ(sizable.Height, 300);
    EXPECT_EQ(sizable.WindowState, WindowPlacement::Normal);
    // A fixed-border window takes only its place from the settings.
    const WindowPlacement fixed = Stored().RestorePosition(current, 1024, 768, false, false);
    // The size is that of the placement passed in. With both flags off, the stored minimised state
    // comes through unchanged.
    EXPECT_EQ(fixed.Width, 200);
    EXPECT_EQ(fixed.Height, 150);
    EXPECT_EQ(fixed.WindowState, WindowPlacement::Minimised);
}

TEST_F(CSizeAndPositionTest, GridWidthsComeBackAndExtraColumnsKeepTheirs) {
    Stored().SaveGrid({120, 80});
    // Columns are numbered from 0, so ColWidth1 is the second width.
    const RegistryValue first = m_settings.ReadUserValue(std::string(Key) + "\\Grid", "ColWidth1");
    ASSERT_TRUE(std::holds_alternative<int32_t>(first));
    EXPECT_EQ(std::get<int32_t>(first), 80);
    // The result has as many columns as the caller passes: the third has nothing stored and keeps
    // its 50, and an empty list stays empty.
    EXPECT_EQ(Stored().RestoreGrid({50, 50, 50}), (std::vector<int32_t>{120, 80, 50}));
    EXPECT_TRUE(Stored().RestoreGrid({}).empty());
}

} // namespace
