/*
 * Drives the real main window on a copy of a sample site: a colour is edited with the picker,
 * colour values are resolved, and the property panel is scrolled. Each test starts with
 * OpenWindow, which loads the site and runs the event loop until the document is there.
 * ShowThemeColorBox then works on that window and leaves the section it found on show, so the box
 * it returns can be focused, edited or measured.
 */
#include "ui/controls/frmColorPicker.h"
#include "ui/window/CColorFields.h"
#include "ui/window/CPropertyPanel.h"
#include "ui/window/CSectionPanel.h"
#include "ui/window/frmMain.h"

#include "foundation/CUnattendedMessageSink.h"
#include "sitedef/CQVDFile.h"
#include "templating/CQVTheme.h"

#include "tests/support/SampleSiteCopy.h"
#include "tests/support/ScratchFolder.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sstream>

namespace fs = std::filesystem;

namespace {

class MainWindowControlsTest : public testing::Test {
protected:
    MainWindowControlsTest() : m_messages(m_out) {}

    // The checks in here are EXPECTs, so a failed load is reported with the text in m_out but a
    // window is still returned. The wait ends as soon as the document is loaded, or after 10
    // seconds.
    std::unique_ptr<frmMain> OpenWindow(const fs::path& sdf) {
        auto window = std::make_unique<frmMain>(fs::path(QV_SOURCE_DIR) / "data",
                                                m_scratch.Path() / "settings", m_messages,
                                                sdf.string(), m_out);
        EXPECT_TRUE(window->Load()) << m_out.str();
        window->resize(1100, 760);
        window->show();
        EXPECT_TRUE(
            QTest::qWaitFor([&window] { return window->Program().Document().IsLoaded(); }, 10000))
            << m_out.str();
        return window;
    }

    // The first rule section of the current theme that holds a colour box, shown in the panel.
    QPlainTextEdit* ShowThemeColorBox(frmMain& window) {
        // Tree items carry their section key in Qt::UserRole; keys without the theme's prefix are
        // passed over. The tooltip of a box serves as its property key, so a colour field is known
        // by the ending "-color". Null comes back if no section has an enabled one.
        const std::string prefix = window.Program().Theme().PropertyPrefix();
        auto* tree = window.findChild<QTreeWidget*>("tv");
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const std::string key = (*it)->data(0, Qt::UserRole).toString().toStdString();
            if (!key.starts_with(prefix))
                continue;
            // The panel has to show the section before its boxes can be searched.
            window.Sections().Properties_ShowSection(key);
            for (auto* box : window.Sections().PropertyPanel()->findChildren<QPlainTextEdit*>())
                if (box->toolTip().endsWith("-color") && box->isEnabled())
                    return box;
        }
        return nullptr;
    }

    // m_messages is built on m_out, so m_out has to stay declared before it.
    ScratchFolder m_scratch;
    std::ostringstream m_out;
    CUnattendedMessageSink m_messages;
};

} // namespace

TEST_F(MainWindowControlsTest, F7OnAColourFieldPicksAColourForIt) {
    auto window = OpenWindow(SampleSiteCopy("colors-test.sdf"));
    frmColorPicker* picker = window->ColorFields().Picker();
    ASSERT_TRUE(picker);
    QPlainTextEdit* box = ShowThemeColorBox(*window);
    ASSERT_TRUE(box) << "no colour property in the theme's sections";
    const std::string key = box->toolTip().toStdString();
    // trigger() passes no field along, so the box gets the focus first, and the events this raises
    // are handled before the command runs.
    box->setFocus();
    QApplication::processEvents();

    // Stays at -1 if the timer below never fires, which fails the check for more than 0.
    int themeColors = -1;
    std::string caption;
    // Queued before the command is triggered: the checks right after trigger() need this to have
    // run, so it must fire from the event loop that runs while the picker is open.
    QTimer::singleShot(0, picker, [&] {
        themeColors = picker->Model().Count(CColorPicker::Theme);
        caption = picker->windowTitle().toStdString();
        // The theme offers its other colours, never the field being edited.
        for (const auto& swatch : picker->Model().Swatches(CColorPicker::Theme))
            EXPECT_NE(window->Program().Theme().PropertyPrefix() + swatch.Name.substr(6), key);
        auto* hex = picker->findChild<QLineEdit*>("txtHexColor");
        // The typed digits have to replace the colour already in the field, not join it.
        hex->selectAll();
        QTest::keyClicks(hex, "123456");
        QTest::keyClick(hex, Qt::Key_Return);
    });
    window->Command("mnuEditMemo")->trigger();
    EXPECT_GT(themeColors, 0);
    // The caption drops everything up to the first dot: a key "A.b-color" would give "b-color" in
    // quotes.
    EXPECT_EQ(caption, "Editing \"" + key.substr(key.find('.') + 1) + "\"");
    EXPECT_EQ(box->toPlainText(), "#123456");
    EXPECT_EQ(window->Program().Document().GetValue(key), "#123456");
    EXPECT_FALSE(picker->isVisible());

    // Any other field opens no picker.
    window->Sections().Properties_ShowSection("Site");
    auto* title =
        qobject_cast<QPlainTextEdit*>(window->Sections().PropertyPanel()->Control("Site.Title"));
    ASSERT_TRUE(title);
    EXPECT_FALSE(window->ColorFields().OpenEditor(title));
}

TEST_F(MainWindowControlsTest, GetColorFollowsThemeReferences) {
    auto window = OpenWindow(SampleSiteCopy("colors-test.sdf"));
    EXPECT_EQ(window->ColorFields().Color("#abc"), "#abc");
    EXPECT_EQ(window->ColorFields().Color("navy"), "#000080");
}

TEST_F(MainWindowControlsTest, PanelArrowStepsOneTextBoxRow) {
    auto window = OpenWindow(SampleSiteCopy("colors-test.sdf"));
    QPlainTextEdit* box = ShowThemeColorBox(*window);
    ASSERT_TRUE(box);
    QApplication::processEvents();
    auto* area = window->findChild<QScrollArea*>("picOuter");
    ASSERT_TRUE(area);
    QScrollBar* vertical = area->verticalScrollBar();
    // A panel taller than the window, whatever the section holds.
    area->widget()->setMinimumHeight(2000);
    QApplication::processEvents();
    // Without this much room the step could be cut off at the maximum and the comparison below
    // would measure that instead.
    ASSERT_GT(vertical->maximum(), 100);
    vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The value equals one step if the bar stood at 0 before: the height of a box plus a gap of 4.
    EXPECT_EQ(vertical->value(), box->height() + 4);
}
