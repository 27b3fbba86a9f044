#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/search/frmUISearchForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class SearchFormDialog : public ItemDialogTest<frmUISearchForm> {
protected:
    SearchFormDialog() {
        context.SaveSharedSettings = [this](const std::string&,
                                            const std::map<std::string, std::string>& values) {
            shared = values;
        };
    }

    std::map<std::string, std::string> shared;
};

TEST_F(SearchFormDialog, EditThenOk) {
    frmUISearchForm& dialog = OpenNew("<item t='Search'/>");
    EXPECT_EQ(dialog.windowTitle(), "Edit Search");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    QTest::keyClicks(Get<QLineEdit>("txtTitle"), "Find");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    Choose("cmbMaxPages", "5");
    Choose("cmbMethod", "Regular Expressions");
    Get<QCheckBox>("chkPlaces")->click();
    EXPECT_FALSE(Get<QCheckBox>("chkShowPlaces")->isEnabled());
    EXPECT_FALSE(Get<QCheckBox>("chkShowExcluded")->isEnabled());
    QTest::keyClicks(Get<QPlainTextEdit>("txtHelpText"), "Hi");
    SaveSettledScreenshot(dialog, "frmUISearchForm.png");
    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), CItemDialogModel::ReturnOK);
    EXPECT_EQ(Saved(), "<item t=\"Search\"><enabled>1</enabled><title>Find</title>"
                       "<max-pages>5</max-pages><per-page>50</per-page>"
                       "<method>Regular Expressions</method><method-checkbox>1</method-checkbox>"
                       "<match-diacritics>0</match-diacritics><show-places>0</show-places>"
                       "<help-text>Hi</help-text></item>");
    EXPECT_EQ(shared.at("places"), "0");
    EXPECT_EQ(shared.at("spouses"), "1");
}

TEST_F(SearchFormDialog, CancelLeavesTheItem) {
    const std::string item = "<item t=\"Search\"><title>Find</title></item>";
    frmUISearchForm& dialog = Open(item);
    Get<QCheckBox>("chkSpouses")->click();
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), CItemDialogModel::ReturnCancel);
    EXPECT_EQ(Saved(), item);
    EXPECT_TRUE(shared.empty());
}

} // namespace
