#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/settings/frmUTagGroups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class TagGroupDialog : public ItemDialogTest<frmUTagGroups> {
protected:
    TagGroupDialog() {
        context.Flags = [] { return std::vector<ItemDialogContext::Flag>{{"Living", "?NY"}}; };
        context.UserTagTypes = [] { return std::vector<std::string>{"Death", "Birth"}; };
    }
};

TEST_F(TagGroupDialog, NewItemOpensOnTagFilterWithOkDisabled) {
    frmUTagGroups& dialog = OpenNew("<item t='Tag Group'/>");
    EXPECT_EQ(dialog.windowTitle(), "Edit Tag Group");
    auto* pages = Get<QTabWidget>("tabPages");
    EXPECT_EQ(pages->currentIndex(), CTagGroupDialogModel::TagFilterPage);
    EXPECT_TRUE(pages->isTabVisible(CTagGroupDialogModel::BodyPage));
    EXPECT_FALSE(pages->isTabVisible(CTagGroupDialogModel::PanelOptionsPage));
    EXPECT_FALSE(Get<QComboBox>("cmbInclude")->isEnabled());
    EXPECT_FALSE(Get<QListWidget>("lstEventTypes")->isEnabled());
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Type("txtTitle", "Events");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    SaveSettledScreenshot(dialog, "frmUTagGroups.png");
}

TEST_F(TagGroupDialog, EditThenOk) {
    frmUTagGroups& dialog = Open("<item t='Tag Group'><title>Life</title><keep/></item>");
    Choose("cmbGroupType", "Narrative Panel");
    auto* pages = Get<QTabWidget>("tabPages");
    EXPECT_EQ(pages->currentIndex(), CTagGroupDialogModel::NarrativePage);
    EXPECT_TRUE(pages->isTabVisible(CTagGroupDialogModel::PanelOptionsPage));
    EXPECT_EQ(Get<QCheckBox>("chkExcludeBody")->text(), "Exclude from Body Groups");
    Choose("cmbFlagLabels", "Living");
    EXPECT_EQ(Get<QLabel>("lblValues")->text(), "?NY");
    Type("txtFlagValues", "y");
    EXPECT_EQ(Get<QLineEdit>("txtFlagValues")->text(), "Y");
    Choose("cmbPrimary", "Primary Only");
    EXPECT_FALSE(Get<QComboBox>("cmbWitnessed")->isEnabled());
    Choose("cmbEventFilter", "Selected");
    auto* types = Get<QListWidget>("lstEventTypes");
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->item(0)->text(), "Birth");
    types->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(types->toolTip(), "Death");
    Choose("cmbAlignment", "Center");
    Type("txtWidth", "3a0");
    QTest::mouseClick(Get<QCheckBox>("chkShowTitle"), Qt::LeftButton);
    EXPECT_FALSE(Get<QCheckBox>("chkNarrativeParagraph")->isEnabled());
    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), CItemDialogModel::ReturnOK);
    // What changed, after the title; the rest stays as it was.
    EXPECT_EQ(Saved(),
              "<item t=\"Tag Group\"><title>Life</title>"
              "<group-type>Narrative Panel</group-type><flag-label>Living</flag-label>"
              "<flag-include>1</flag-include><flag-values>Y</flag-values>"
              "<show-title>1</show-title><place-format>Inherit</place-format>"
              "<place-style>Use Place Style</place-style><alignment>Center</alignment>"
              "<width>30</width><height>0</height><primary>Primary Only</primary>"
              "<event-filter>Selected</event-filter><event-types><v>Death</v></event-types>"
              "<keep/></item>");
}

} // namespace
