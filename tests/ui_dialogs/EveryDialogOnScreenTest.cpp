#include "tests/support/AccessKeyWalker.h"
#include "tests/ui_dialogs/EveryItemDialog.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/charts/frmUITimelineEntry.h"
#include "ui/dialogs/flags/frmUIFlagIconAdd.h"
#include "ui/dialogs/frmUserItemType.h"
#include "ui/dialogs/maps/frmUIMapIconPicker.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// Every dialog as the user meets it on a laptop's screen (and, run with QT_SCALE_FACTOR=2, on
// the same screen at twice the scale): it fits the available screen with OK and Cancel in
// view, no two entries the user sees share an access key, and no label shows a literal "&".
// A screenshot of each goes into the build folder's screenshots/, named after its caption and
// the scale.
class EveryDialogOnScreen : public EveryItemDialog {
protected:
    void Check(QDialog& dialog, QPushButton* ok, QPushButton* cancel) {
        // As the user sees it: once the layouts its showing set off have settled.
        WaitUntilLaidOut(dialog);
        const std::string caption = dialog.windowTitle().toStdString();
        for (std::string& fault : AccessKeyWalker::WindowFaults(dialog))
            faults.push_back(std::move(fault));
        const QRect available = dialog.screen()->availableGeometry();
        if (!available.contains(dialog.frameGeometry()))
            faults.push_back(caption + ": the window is larger than the screen");
        for (QPushButton* button : {ok, cancel})
            if (button &&
                (!button->isVisible() ||
                 !dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint()), button->size()))))
                faults.push_back(caption + ": \"" + button->text().toStdString() +
                                 "\" is out of view");
        std::string name = caption;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '-';
        const int scale = static_cast<int>(std::lround(dialog.devicePixelRatioF()));
        const int seen = ++shots[name];
        SaveScreenshot(dialog, "dialog-" + name + (seen > 1 ? "-" + std::to_string(seen) : "") +
                                   "-" + std::to_string(scale) + "x.png");
    }
    // The dialogs outside the item frame: their OK and Cancel by name or by role (the icon
    // picker has no OK: a click on an icon chooses it).
    static QPushButton* Button(QDialog& dialog, const char* name,
                               QDialogButtonBox::StandardButton role) {
        if (auto* button = dialog.findChild<QPushButton*>(name))
            return button;
        if (auto* box = dialog.findChild<QDialogButtonBox*>())
            return box->button(role);
        return nullptr;
    }
    void CheckShown(QDialog& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QPushButton* cancel = Button(dialog, "cmdCancel", QDialogButtonBox::Cancel);
        ASSERT_NE(cancel, nullptr) << dialog.windowTitle().toStdString();
        Check(dialog, Button(dialog, "cmdOK", QDialogButtonBox::Ok), cancel);
        dialog.reject();
    }

    std::vector<std::string> faults;
    std::map<std::string, int> shots;
};

// Before this was fixed the chart dialog at twice the scale was taller than a laptop's screen
// with OK off it, Custom Page's "Page &Options" took Alt+O from OK, and Edit Picture showed a
// literal "&Image:".
TEST_F(EveryDialogOnScreen, FitsTheScreenWithOneAccessKeyPerEntry) {
    Load(Source / "tests" / "fixtures" / "every-item-type.sdf");
    OpenEveryDialog([this](CItemDialogFrame& dialog) {
        Check(dialog, dialog.OKButton(), dialog.CancelButton());
        dialog.CancelButton()->click();
    });
    frmUITimelineEntry entry(context, nullptr);
    CheckShown(entry);
    frmUIFlagIconAdd icon("adopted", "?NY", nullptr);
    CheckShown(icon);
    frmUIMapIconPicker picker(context.ProgramFolder, nullptr);
    CheckShown(picker);
    frmUserItemType chooser(context, nullptr);
    CheckShown(chooser);
    std::string all;
    for (const std::string& fault : faults)
        all += fault + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

} // namespace
