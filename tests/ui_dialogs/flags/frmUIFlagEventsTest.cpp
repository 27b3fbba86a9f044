/*
 * Edits a new flag event, saves it with OK and looks for the expected run of elements in the XML.
 * The fixture supplies one flag, and the test walks the chain that hangs on it: the flag comes
 * first, then the include choice, then the values. It also checks the font that marks certain
 * dates.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/flags/frmUIFlagEvents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FlagEventDialog : public ItemDialogTest<frmUIFlagEvents> {
protected:
    FlagEventDialog() {
        context.Flags = [] { return std::vector<ItemDialogContext::Flag>{{"Living", "?NY"}}; };
    }
};

TEST_F(FlagEventDialog, EditThenOk) {
    frmUIFlagEvents& dialog = OpenNew("<item t='Flag Event'/>");
    EXPECT_EQ(dialog.windowTitle(), "Edit Flag Event");
    EXPECT_FALSE(Get<QComboBox>("cmbInclude")->isEnabled());
    EXPECT_EQ(Get<QPlainTextEdit>("txtMemo")->toPlainText(), "[:FLAG-VALUE:]");
    Type("txtTitle", "Alive");
    Type("txtLabel", "Living");
    // Title and label are filled, but an event without a flag cannot be saved.
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Choose("cmbFlagLabels", "Living");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    EXPECT_EQ(Get<QLabel>("lblValues")->text(), "?NY");
    EXPECT_FALSE(Get<QLineEdit>("txtFlagValues")->isEnabled());
    // A flag alone is enough for OK. Asking to include certain values makes those values
    // mandatory, so OK goes off again until one is typed.
    Choose("cmbInclude", "Include");
    EXPECT_TRUE(Get<QLineEdit>("txtFlagValues")->isEnabled());
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Type("txtFlagValues", "y");
    EXPECT_EQ(Get<QLineEdit>("txtFlagValues")->text(), "Y");
    // The font tells the two dates apart: "44 BC" turns bold and "1900" turns it back.
    Type("txtDate0", "44 BC");
    EXPECT_TRUE(Get<QLineEdit>("txtDate0")->font().bold());
    Type("txtDate0", "1900");
    EXPECT_FALSE(Get<QLineEdit>("txtDate0")->font().bold());
    SaveSettledScreenshot(dialog, "frmUIFlagEvents.png");
    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), CItemDialogModel::ReturnOK);
    const std::string saved = Saved();
    // Searches for a part of the XML, so elements outside it are left open. The date is taken from
    // the model, which keeps the test free of its stored form.
    EXPECT_NE(saved.find("<title>Alive</title><enabled>1</enabled><flag-label>Living</flag-label>"
                         "<flag-include>1</flag-include><flag-values>Y</flag-values>"
                         "<label>Living</label><role/><memo>[:FLAG-VALUE:]</memo>"
                         "<sentence>[M]</sentence><date>" +
                         dialog.Model().DateValue(CFlagEventDialogModel::EventDate) + "</date>"),
              std::string::npos)
        << saved;
}

} // namespace
