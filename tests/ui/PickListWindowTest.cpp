/*
 * Drives the pick list window over the family test project with key presses and direct calls, and
 * checks its rows, its status text and what it answers after a choice or a cancel. The fixture
 * opens data set 1 and builds one pick list from it, which the windows in the tests share.
 * Settings go to a scratch folder, so the last test can leave a column width in one window and
 * read it back in another.
 */
#include "ui/window/frmPickList.h"

#include "foundation/UserSettings.h"
#include "platform/settings/SettingsStore.h"
#include "tmg/CTMGPickList.h"

#include "tests/support/ScratchFolder.h"
#include "tests/tmg/TestProject.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/WhenShown.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The family project's pick list and search windows over one settings store.
class PickListWindowTest : public testing::Test {
protected:
    PickListWindowTest()
        : m_project(TestProject::Family()), m_store(m_scratch.Path() / "settings"),
          m_settings(m_store) {
        m_project.Attach(m_db);
        // A failed open throws out of the constructor, so no test body runs against a data set
        // that is not open.
        if (!m_db.OpenDataset())
            throw m_db.LastOpenError().value();
        m_db.DSID = 1;
        m_pickList.OpenOrBuild(m_db);
    }

    static QStringList Row(const QTreeWidget& grid, int row) {
        QStringList cells;
        for (int column = 0; column < frmPickList::Columns; ++column)
            cells << grid.topLevelItem(row)->text(column);
        return cells;
    }

    TestProject m_project;
    CTMGDB m_db;
    CTMGPickList m_pickList;
    // Members are constructed in the order they are declared: the store takes its path from the
    // scratch folder and the settings take the store, so neither may move above what it uses.
    ScratchFolder m_scratch;
    SettingsStore m_store;
    UserSettings m_settings;
};

} // namespace

TEST_F(PickListWindowTest, EnterSearchesAndSelectTakesTheCurrentRow) {
    frmPickList dialog(m_pickList, m_settings, nullptr);
    dialog.SetMaxNames(1000);
    dialog.show();
    // Blank text: nothing to search, Enter does nothing.
    QTest::keyClicks(dialog.Target(), "  ");
    EXPECT_FALSE(dialog.SearchButton()->isEnabled());
    QTest::keyClick(dialog.Target(), Qt::Key_Return);
    EXPECT_EQ(dialog.Grid()->topLevelItemCount(), 0);

    dialog.Target()->setText("öberg, h");
    EXPECT_TRUE(dialog.SearchButton()->isEnabled());
    QTest::keyClick(dialog.Target(), Qt::Key_Return);
    ASSERT_EQ(dialog.Grid()->topLevelItemCount(), 1);
    EXPECT_EQ(Row(*dialog.Grid(), 0),
              (QStringList{"", "Öberg, Hanna", "9", "09 Sep 1890", "24 Dec 1975", "0", "0"}));
    EXPECT_EQ(dialog.StatusText(), "1 names found.");

    dialog.Target()->setText("berg");
    dialog.Search();
    ASSERT_EQ(dialog.Grid()->topLevelItemCount(), 4);
    EXPECT_EQ(Row(*dialog.Grid(), 1),
              (QStringList{"*", "Berg, Lars", "12", "02 Feb 1902", "07 Jul 1988", "7", "4"}));
    EXPECT_TRUE(SaveScreenshot(dialog, "frmPickList.png"));
    // Row 1 is Berg, Lars with 12 in its ID column, so Return in the grid has to answer 12 and
    // that name.
    dialog.Grid()->setCurrentItem(dialog.Grid()->topLevelItem(1));
    QTest::keyClick(dialog.Grid(), Qt::Key_Return);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    EXPECT_EQ(dialog.PickedID(), 12);
    EXPECT_EQ(dialog.PickedName(), "Berg, Lars");

    // Cancel after a choice answers nothing; the rows and the text stay for the next opening.
    dialog.Cancel();
    EXPECT_EQ(dialog.PickedID(), 0);
    EXPECT_EQ(dialog.PickedName(), "");
    EXPECT_EQ(dialog.Grid()->topLevelItemCount(), 4);
    EXPECT_EQ(dialog.Target()->text(), "berg");
}

TEST_F(PickListWindowTest, LineBreaksAreTakenOutOfTheSearchText) {
    frmPickList dialog(m_pickList, m_settings, nullptr);
    // Both the carriage return and the line feed go, which leaves "berg" and the same four rows
    // that a plain "berg" finds in the test above.
    dialog.Target()->setText("ber\r\ng");
    EXPECT_EQ(dialog.Target()->text(), "berg");
    dialog.Search();
    EXPECT_EQ(dialog.Grid()->topLevelItemCount(), 4);
}

TEST_F(PickListWindowTest, ShowRunsTheWindowAndKeepsColumnWidths) {
    {
        CTMGPickList pickList([this](CTMGPickList& list) {
            return std::make_unique<frmPickList>(list, m_settings, nullptr);
        });
        // The handler is set up before Show, because Show hands back the picked ID and so returns
        // only once the window has been answered.
        WhenShown([](QWidget& window) {
            auto& dialog = dynamic_cast<frmPickList&>(window);
            dialog.Target()->setText("sjö");
            dialog.Search();
            dialog.Grid()->header()->resizeSection(frmPickList::ColName, 222);
            QTest::keyClick(dialog.Grid(), Qt::Key_F9);
        });
        EXPECT_EQ(pickList.Show(m_db, 1000), 18);
        EXPECT_EQ(pickList.PickedName(), "Sjö, Ruth");
    }
    // A new pick list's window gets the width the user left.
    frmPickList again(m_pickList, m_settings, nullptr);
    EXPECT_EQ(again.Grid()->header()->sectionSize(frmPickList::ColName), 222);
}
