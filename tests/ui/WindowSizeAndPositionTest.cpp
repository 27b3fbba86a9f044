/*
 * Checks that a window's place, size and column widths survive a save and a restore through a
 * settings store in a scratch folder. A first list opens with nothing stored, is moved and saved;
 * a second one, with one more column, restores from the same store. Each step takes a fresh object
 * from Stored(), so the values travel through m_settings.
 */
#include "ui/window/WindowSizeAndPosition.h"

#include "foundation/UserSettings.h"
#include "platform/settings/SettingsStore.h"
#include "ui/model/CSizeAndPosition.h"

#include "tests/support/ScratchFolder.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class WindowSizeAndPositionTest : public testing::Test {
protected:
    WindowSizeAndPositionTest() : m_store(m_scratch.Path() / "settings"), m_settings(m_store) {}

    CSizeAndPosition Stored() {
        CSizeAndPosition stored(m_settings);
        stored.SetRegistryKey("Software\\Harvelin\\Quorvel 8\\Windows\\Find Items");
        return stored;
    }

    // Members are built in this order, so the folder is there before the store that lives in it,
    // and the store before the settings.
    ScratchFolder m_scratch;
    SettingsStore m_store;
    UserSettings m_settings;
};

TEST_F(WindowSizeAndPositionTest, WindowAndColumnsReopenAsTheyWereLeft) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    {
        QTreeWidget list;
        list.setColumnCount(3);
        list.resize(300, 200);
        // Nothing stored: the middle of the screen, the design size.
        CSizeAndPosition first = Stored();
        WindowSizeAndPosition::RestoreOrCenter(first, list);
        EXPECT_EQ(list.size(), QSize(300, 200));
        EXPECT_EQ(list.x(), screen.width() / 2 - 150);
        list.setGeometry(20, 30, 320, 240);
        list.header()->resizeSection(0, 140);
        list.header()->resizeSection(2, 60);
        CSizeAndPosition last = Stored();
        WindowSizeAndPosition::SavePosition(last, list);
        WindowSizeAndPosition::SaveGrid(last, *list.header());
    }
    QTreeWidget again;
    again.setColumnCount(4);
    // The first list saved only columns 0 to 2, so column 3 has to keep the width it has before
    // the restore.
    const int extra = again.header()->sectionSize(3);
    CSizeAndPosition stored = Stored();
    WindowSizeAndPosition::RestoreOrCenter(stored, again);
    WindowSizeAndPosition::RestoreGrid(stored, *again.header());
    EXPECT_EQ(again.geometry(), QRect(20, 30, 320, 240));
    EXPECT_EQ(again.header()->sectionSize(0), 140);
    EXPECT_EQ(again.header()->sectionSize(2), 60);
    EXPECT_EQ(again.header()->sectionSize(3), extra);
}

} // namespace
