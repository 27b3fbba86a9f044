/*
 * Drives the colour picker as a user would, by typing, clicking swatches and pressing keys, and
 * checks the colour text and the hex digits it gives back. Open() queues the user's actions and
 * then enters the modal call, so they run while the picker is open; the result is 1 after an
 * accept and 2 after a cancel. The first two tests open one picker several times, so later checks
 * build on colours accepted earlier.
 */
#include "ui/controls/frmColorPicker.h"

#include "foundation/Colours.h"
#include "tests/ui/Screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs what the user does while the picker is open, then shows it modally.
int16_t Open(frmColorPicker& picker, std::function<void()> user) {
    // The timer has to be queued before ShowModal, which returns only when the picker closes. With
    // the picker as context object, the callback is dropped if the picker is destroyed first.
    QTimer::singleShot(0, &picker, [&picker, user = std::move(user)] {
        EXPECT_TRUE(picker.isVisible());
        user();
        // Whatever the user did, the picker must be closed now.
        if (picker.isVisible()) {
            ADD_FAILURE() << "the picker is still open";
            // Rejecting ends the modal loop; without it a failed check would leave ShowModal
            // waiting.
            picker.reject();
        }
    });
    return picker.ShowModal();
}

// The position is the swatch's index within the given set, the same index that
// Model().Swatches(set) uses.
void ClickSwatch(frmColorPicker& picker, int set, int position) {
    QTest::mouseClick(picker.Grid(set), Qt::LeftButton, {}, frmColorPicker::SwatchCenter(position));
}

// Swatch names are hex digits without a leading #, such as "336699". The result goes straight to
// ClickSwatch or SwatchCenter, so the name has to be in the palette.
int PalettePosition(const frmColorPicker& picker, const std::string& name) {
    const auto& swatches = picker.Model().Swatches(CColorPicker::Palette);
    for (std::size_t position = 0; position < swatches.size(); ++position)
        if (swatches[position].Name == name)
            return static_cast<int>(position);
    return -1;
}

// The name must be the object name of a push button: findChild gives nullptr otherwise, and the
// callers use the result directly.
QPushButton* Button(frmColorPicker& picker, const char* name) {
    return picker.findChild<QPushButton*>(name);
}

TEST(ColorPickerWidgetTest, TypedAndPickedColoursComeBack) {
    frmColorPicker picker(nullptr);
    picker.SetInitialColor(Utility::ColorFromHex("FF0000"), "#FF0000");
    auto* hex = picker.findChild<QLineEdit*>("txtHexColor");
    ASSERT_TRUE(hex);
    EXPECT_EQ(hex->text(), "FF0000");

    EXPECT_EQ(Open(picker,
                   [&] {
                       // Selecting all makes the typing replace FF0000. The g is no hex digit and
                       // is dropped, and the a turns into A, which leaves 1A2 for Return to
                       // accept.
                       hex->selectAll();
                       QTest::keyClicks(hex, "1a2g");
                       EXPECT_EQ(hex->text(), "1A2");
                       QTest::keyClick(hex, Qt::Key_Return);
                   }),
              1);
    // Three digits stay short in Color(), while ColorValue() doubles each one: 1, A, 2 become 11,
    // AA, 22.
    EXPECT_EQ(picker.Color(), "#1A2");
    EXPECT_EQ(picker.ColorValue(), "11AA22");

    EXPECT_EQ(Open(picker,
                   [&] {
                       ClickSwatch(picker, CColorPicker::Palette,
                                   PalettePosition(picker, "336699"));
                       // A single click only puts the digits into the text box; the picker stays
                       // open until OK.
                       EXPECT_EQ(hex->text(), "336699");
                       Button(picker, "cmdOK")->click();
                   }),
              1);
    // 336699 consists of three pairs of equal digits, so it comes back in the short form.
    EXPECT_EQ(picker.Color(), "#369");

    // A double click (its first click chooses) accepts in one gesture.
    EXPECT_EQ(Open(picker,
                   [&] {
                       const int position = PalettePosition(picker, "CC3399");
                       ClickSwatch(picker, CColorPicker::Palette, position);
                       QTest::mouseDClick(picker.Grid(CColorPicker::Palette), Qt::LeftButton, {},
                                          frmColorPicker::SwatchCenter(position));
                   }),
              1);
    EXPECT_EQ(picker.Color(), "#C39");

    // F1 asks for the picker's help page; Escape cancels.
    int helpAsked = 0;
    picker.HelpRequested = [&helpAsked] { ++helpAsked; };
    EXPECT_EQ(Open(picker,
                   [&] {
                       QTest::keyClick(hex, Qt::Key_F1);
                       EXPECT_TRUE(picker.isVisible());
                       QTest::keyClick(hex, Qt::Key_Escape);
                   }),
              2);
    EXPECT_EQ(helpAsked, 1);
    // A cancel empties Color(), but ColorValue() still gives the digits from the opening before.
    EXPECT_EQ(picker.Color(), "");
    EXPECT_EQ(picker.ColorValue(), "CC3399");
}

TEST(ColorPickerWidgetTest, ThemeColourByReferenceAndRecentColoursOfTheRun) {
    frmColorPicker picker(nullptr);
    auto* tabs = picker.findChild<QTabWidget*>("tabColors");
    auto* useReference = picker.findChild<QCheckBox*>("chkUseThemeReference");
    auto* label = picker.findChild<QLabel*>("lblThemeColor");
    ASSERT_TRUE(tabs && useReference && label);
    // The set numbers serve as tab indices too. Neither set holds a colour yet, so both tabs are
    // hidden.
    EXPECT_FALSE(tabs->isTabVisible(CColorPicker::Theme));
    EXPECT_FALSE(tabs->isTabVisible(CColorPicker::Recent));

    picker.setWindowTitle("Editing \"color\"");
    picker.SetInitialColor(0, "000");
    // AddColor gives 0 for the first theme colour, the position that ClickSwatch uses below.
    EXPECT_EQ(picker.AddColor(CColorPicker::Theme, "#336699", "theme:body.color"), 0);
    picker.AddColor(CColorPicker::Theme, "#804000", "theme:h1.background-color");
    EXPECT_EQ(Open(picker,
                   [&] {
                       EXPECT_TRUE(tabs->isTabVisible(CColorPicker::Theme));
                       EXPECT_TRUE(useReference->isVisible());
                       // The tick box shows as soon as there are theme colours, but stays disabled
                       // until the Theme tab is the current one.
                       EXPECT_FALSE(useReference->isEnabled());
                       tabs->setCurrentIndex(CColorPicker::Theme);
                       EXPECT_TRUE(useReference->isEnabled());
                       ClickSwatch(picker, CColorPicker::Theme, 0);
                       EXPECT_EQ(label->text(), "theme:body.color");
                       SaveScreenshot(picker, "color-picker-theme.png");
                       Button(picker, "cmdOK")->click();
                   }),
              1);
    EXPECT_EQ(picker.Color(), "theme:body.color");
    EXPECT_EQ(picker.ColorValue(), "336699");
    // Closed: the theme set is gone, the picker is back on the palette.
    EXPECT_FALSE(tabs->isTabVisible(CColorPicker::Theme));
    EXPECT_EQ(tabs->currentIndex(), CColorPicker::Palette);

    // The second opening: the colour accepted first is a recent colour now; without the
    // tick a theme colour comes back as its digits.
    picker.SetInitialColor(0, "000");
    // Closing emptied the theme set, so it is filled again before this opening, and this colour
    // now has position 0.
    picker.AddColor(CColorPicker::Theme, "#804000", "theme:h1.background-color");
    EXPECT_EQ(Open(picker,
                   [&] {
                       EXPECT_TRUE(tabs->isTabVisible(CColorPicker::Recent));
                       // The Theme tab once stayed out of the bar from the second opening on.
                       EXPECT_TRUE(tabs->isTabVisible(CColorPicker::Theme));
                       // The tab's rectangle in the bar is measured as well, because the visible
                       // flag alone does not prove that the tab takes up room.
                       EXPECT_GT(tabs->tabBar()->tabRect(CColorPicker::Theme).width(), 0);
                       EXPECT_GT(tabs->tabBar()->tabRect(CColorPicker::Recent).left(),
                                 tabs->tabBar()->tabRect(CColorPicker::Theme).left());
                       // The recent entry carries the digits, although the colour was accepted as
                       // a theme reference.
                       EXPECT_EQ(picker.Model().Swatches(CColorPicker::Recent).at(0).Name,
                                 "336699");
                       tabs->setCurrentIndex(CColorPicker::Recent);
                       SaveScreenshot(picker, "color-picker-recent.png");
                       tabs->setCurrentIndex(CColorPicker::Theme);
                       useReference->setChecked(false);
                       ClickSwatch(picker, CColorPicker::Theme, 0);
                       Button(picker, "cmdOK")->click();
                   }),
              1);
    // The pair 80 has unequal digits, so this colour cannot be shortened as 336699 was.
    EXPECT_EQ(picker.Color(), "#804000");
    EXPECT_EQ(picker.Model().Count(CColorPicker::Recent), 2);
}

TEST(ColorPickerWidgetTest, PaletteScreenshot) {
    frmColorPicker picker(nullptr);
    picker.setWindowTitle("Editing \"background-color\"");
    picker.SetInitialColor(Utility::ColorFromHex("336699"), "#336699");
    picker.show();
    // show() returns at once, unlike ShowModal, so pending events are handled here to let the
    // window paint before the screenshot.
    QApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(picker, "color-picker.png"));
    picker.hide();
}

} // namespace
