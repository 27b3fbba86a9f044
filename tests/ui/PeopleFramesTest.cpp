#include "ui/window/CPeopleFrames.h"
#include "ui/window/CPropertyPanel.h"
#include "ui/window/CSectionPanel.h"
#include "ui/window/frmMain.h"

#include "foundation/CUnattendedMessageSink.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"

#include "tests/support/SampleSiteCopy.h"
#include "tests/support/ScratchFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The main window on a copy of the sample site, which links the sample project.
class PeopleFramesTest : public testing::Test {
protected:
    PeopleFramesTest() : m_messages(m_out) {
        m_sdf = SampleSiteCopy("people-test.sdf");
        m_window = std::make_unique<frmMain>(fs::path(QV_SOURCE_DIR) / "data",
                                             m_scratch.Path() / "settings", m_messages,
                                             m_sdf.string(), m_out);
        EXPECT_TRUE(m_window->Load()) << m_out.str();
        m_window->resize(1100, 760);
        m_window->show();
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return m_window->Program().Document().IsLoaded(); }, 10000))
            << m_out.str();
    }
    void ClickSection(const std::string& name) {
        auto* tree = m_window->findChild<QTreeWidget*>("tv");
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString().toStdString() == name) {
                tree->scrollToItem(*it);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                                  tree->visualItemRect(*it).center());
                return;
            }
        ADD_FAILURE() << name;
    }
    CQVDFile& Site() { return m_window->Program().Document(); }

    ScratchFolder m_scratch;
    std::ostringstream m_out;
    CUnattendedMessageSink m_messages;
    fs::path m_sdf;
    std::unique_ptr<frmMain> m_window;
};

} // namespace

TEST_F(PeopleFramesTest, GridBoxAndFlagChoiceReachTheDocument) {
    ClickSection("People");
    auto* frames = m_window->Sections().PropertyPanel()->findChild<CPeopleFrames*>();
    ASSERT_TRUE(frames);
    EXPECT_FALSE(Site().Changed());

    // Witness to an event, included limited people: row 3, column 1.
    auto* witness =
        qobject_cast<QCheckBox*>(m_window->Sections().PropertyPanel()->Control("People.WitnessIL"));
    ASSERT_TRUE(witness);
    const bool was = witness->isChecked();
    QTest::mouseClick(witness, Qt::LeftButton, {}, QPoint(4, witness->height() / 2));
    EXPECT_EQ(Site().GetValue("People.WitnessIL"), was ? "0" : "1");
    EXPECT_TRUE(Site().Changed());

    QComboBox* flags = frames->FlagLabels(1);
    ASSERT_GT(flags->count(), 1) << "the sample project has no flags";
    flags->setCurrentIndex(1);
    EXPECT_EQ(Site().GetValue("People.Limit Label"), flags->itemText(1).toStdString());
    EXPECT_EQ(frames->Heading(0)->text(), "For\nStandard");
    EXPECT_EQ(Site().GetValue("People.GroupIL"), "1");
    flags->setCurrentIndex(0);
    EXPECT_EQ(Site().GetValue("People.Limit Label"), "<none>");
}

TEST_F(PeopleFramesTest, TagButtonsMarkTheFilesTagList) {
    // The open file's list, as opening a project fills it.
    auto& tags = m_window->Program().Commands().Tags();
    tags = {{"Birth", true}, {"Census", false}, {"Death", true}};
    ClickSection("Database");
    auto* list = m_window->Sections().PropertyPanel()->findChild<QListWidget*>("lstTags");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
    EXPECT_FALSE(Site().Changed());

    for (auto* button :
         m_window->Sections().PropertyPanel()->findChildren<QPushButton*>("cmdCheckTags"))
        if (button->text() == "Check All")
            button->click();
    EXPECT_TRUE(Site().Changed());
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    EXPECT_TRUE(tags[1].Selected);

    list->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(tags[0].Selected);
}

// A column whose heading is empty stands for a class of people the filter does not make: its
// boxes are hidden, not shown greyed, and come back when the filter makes the class.
TEST_F(PeopleFramesTest, BoxesOfAColumnWithoutHeadingAreHidden) {
    ClickSection("People");
    CPropertyPanel* panel = m_window->Sections().PropertyPanel();
    auto box = [panel](const char* key) {
        auto* found = qobject_cast<QCheckBox*>(panel->Control(key));
        EXPECT_TRUE(found) << key;
        return found;
    };
    // Which of a row's boxes show: included standard, included limited, excluded standard,
    // excluded limited, and the last row's included limited.
    const char* keys[] = {"People.WitnessIS", "People.WitnessIL", "People.WitnessES",
                          "People.WitnessEL", "People.PersonImageIL"};
    auto shown = [&] {
        std::vector<bool> visible;
        for (const char* key : keys)
            visible.push_back(box(key)->isVisible());
        return visible;
    };
    // The sample site limits the details of living people: deceased and living columns only.
    ASSERT_EQ(Site().GetValue("People.Limit Details for Living People"), "1");
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false, true}));

    // Excluding living people as well: included deceased and excluded living.
    auto* excludeLiving = box("People.Exclude Living");
    QTest::mouseClick(excludeLiving, Qt::LeftButton, {}, QPoint(4, excludeLiving->height() / 2));
    ASSERT_EQ(Site().GetValue("People.Exclude Living"), "1");
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, true, false}));
}
