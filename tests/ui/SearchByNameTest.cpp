/*
 * Runs the person search of the main window against the sample site's project and checks the three
 * ways it can end: a person picked, a cancel, and a project that cannot be opened. The fixture
 * loads the window without a file and then opens a copy of the sample site. A handler for the
 * search window is set up before each search that opens one, because the search waits for its
 * answer.
 */
#include "tests/support/SampleSiteCopy.h"
#include "ui/window/CPersonSearch.h"
#include "ui/window/frmMain.h"
#include "ui/window/frmPickList.h"

#include "foundation/CUnattendedMessageSink.h"
#include "sitebuild/CQVBuild.h"
#include "tests/support/ScratchFolder.h"
#include "tests/ui/WhenShown.h"

#include <QAction>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sstream>

namespace fs = std::filesystem;

namespace {

// The main window over the sample site and its TMG project.
class SearchByNameTest : public testing::Test {
protected:
    SearchByNameTest() : m_messages(m_out) {
        m_window = std::make_unique<frmMain>(fs::path(QV_SOURCE_DIR) / "data",
                                             m_scratch.Path() / "settings", m_messages, "", m_out);
        EXPECT_TRUE(m_window->Load()) << m_out.str();
        EXPECT_TRUE(m_window->Program().SDF_File_Open(SampleSiteCopy("search.sdf").string()))
            << m_out.str();
    }
    // Answers the search window with the first row found for target, or cancels it.
    static void Answer(const char* target, bool select) {
        WhenShown([target, select](QWidget& window) {
            auto& dialog = dynamic_cast<frmPickList&>(window);
            dialog.Target()->setText(target);
            dialog.Search();
            if (select)
                dialog.SelectCurrent();
            else
                dialog.Cancel();
        });
    }

    ScratchFolder m_scratch;
    // Declared before the sink and the window, which both keep writing to it.
    std::ostringstream m_out;
    CUnattendedMessageSink m_messages;
    std::unique_ptr<frmMain> m_window;
};

} // namespace

TEST_F(SearchByNameTest, FindsAPersonOfTheSiteProjectAndClosesItAgain) {
    Answer("1", true);
    EXPECT_EQ(m_window->PersonSearch().Search(), 1);
    EXPECT_FALSE(m_window->PersonSearch().PickedName().empty());
    EXPECT_FALSE(m_window->Program().Build().Database()); // closed after the search

    // The menu command runs the same search; a cancelled one answers nothing.
    Answer("1", false);
    m_window->findChild<QAction*>("mnuSearchByName")->trigger();
    EXPECT_EQ(m_window->PersonSearch().PickedName(), "");
    // A cancel is the user's own choice, so no message may follow it.
    EXPECT_TRUE(m_messages.Answers().empty());
}

TEST_F(SearchByNameTest, AProjectThatCannotBeOpenedIsReportedNotTakenForNoChoice) {
    // The path must be changed before the search is renewed and run, so that the search meets a
    // project file that does not exist.
    m_window->Program().Build().SetProjectPath((m_scratch.Path() / "nowhere__.pjc").string());
    m_window->PersonSearch().Renew();
    // No person is answered with 0, so the number alone does not show that something failed; the
    // message does.
    EXPECT_EQ(m_window->PersonSearch().Search(), 0);
    ASSERT_FALSE(m_messages.Answers().empty());
    EXPECT_NE(m_messages.Answers().back().text.find("could not be opened"), std::string::npos)
        << m_messages.Answers().back().text;
}
