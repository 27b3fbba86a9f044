#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/ItemDialogs.h"
#include "ui/dialogs/lists/frmUILoP.h"
#include "ui/dialogs/lists/frmUILoPEvents.h"
#include "ui/dialogs/lists/frmUILoPPersonField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class LoPDialog : public ItemDialogFixture {
protected:
    LoPDialog() {
        context.DateFormats = [] { return std::string("Aaaa d Mmm yyy||dd.mm.yyyy"); };
        context.Flags = [] { return std::vector<ItemDialogFlag>{{"Living", "?NY"}}; };
        context.EventTagTypes = [] { return std::vector<std::string>{"Birth", "Census"}; };
    }
};

constexpr const char* Item =
    "<item t='LoP' id='ui7'><title>People</title><subitems>"
    "<lop-item t='person-field'><title>Name</title><field>Name</field></lop-item>"
    "<lop-item t='spacer'><title>Spacer</title></lop-item></subitems>"
    "<root-item>0</root-item></item>";

TEST_F(LoPDialog, EditFieldsAndColumnsThenOk) {
    frmUILoP& lop = Open<frmUILoP>(Item);
    EXPECT_EQ(lop.windowTitle(), "Edit List of People");
    EXPECT_EQ(Get<QListWidget>("lstEntries")->count(), 2);
    // A stored list without a date format has the list writer's empty template.
    EXPECT_EQ(Get<QComboBox>("cmbDateFormat")->currentText(), "");
    EXPECT_FALSE(Get<QLineEdit>("txtFlagValues")->isEnabled());
    EXPECT_FALSE(Get<QComboBox>("cmbInclude")->isEnabled());

    Type("txtProps0", "Everyone");
    Type("txtProps1", "wide");
    Get<QCheckBox>("chkShowTitle")->click();
    Choose("cmbPageSection", "SideBar");
    Choose("cmbFlagLabels", "Living");
    EXPECT_TRUE(Get<QLineEdit>("txtFlagValues")->isEnabled());
    EXPECT_EQ(Get<QLabel>("lblFlagValues")->text(), "?NY");
    Choose("cmbInclude", "Exclude");
    Type("txtFlagValues", " y");
    EXPECT_EQ(Get<QLineEdit>("txtFlagValues")->text(), "Y");
    Choose("cmbSortOrderPerson", "By ID");
    Choose("cmbNameFormat", "Given Surname");
    Choose("cmbNameOptions", "Full Name");
    Choose("cmbDateFormat", "dd.mm.yyyy");
    Get<QListWidget>("lstEntries")->setCurrentRow(1);
    Get<QToolButton>("cmdMoveUp")->click();
    SaveSettledScreenshot(lop, "frmUILoP.png");

    QTest::mouseClick(lop.OKButton(), Qt::LeftButton);
    EXPECT_EQ(lop.ReturnCode(), 1);
    // Sorted by ID already, as the list writer reads a list without a sort order.
    EXPECT_EQ(Saved(),
              "<item t=\"LoP\" id=\"ui7\"><title>Everyone</title>"
              "<show-title>1</show-title><ps>1</ps><class>wide</class>"
              "<flag-label>Living</flag-label><flag-include>0</flag-include>"
              "<flag-values>Y</flag-values>"
              "<name-format>Given Surname</name-format><name-option>Full Name</name-option>"
              "<date-format>dd.mm.yyyy</date-format><subitems>"
              "<lop-item t=\"spacer\"><title>Spacer</title></lop-item>"
              "<lop-item t=\"person-field\"><title>Name</title><field>Name</field>"
              "</lop-item></subitems></item>");
}

TEST_F(LoPDialog, CancelAfterColumnCommandsKeepsTheColumns) {
    frmUILoP& lop = Open<frmUILoP>(Item);
    const std::string before = Saved();
    Get<QListWidget>("lstEntries")->setCurrentRow(0);
    Get<QPushButton>("cmdDelete")->click();
    EXPECT_EQ(Get<QListWidget>("lstEntries")->count(), 1);
    Type("txtProps0", "");
    EXPECT_FALSE(lop.OKButton()->isEnabled());
    QTest::keyClick(&lop, Qt::Key_Escape);
    EXPECT_EQ(lop.ReturnCode(), 2);
    EXPECT_EQ(Saved(), before);
}

TEST_F(LoPDialog, PersonFieldColumn) {
    frmUILoPPersonField& field = OpenNew<frmUILoPPersonField>("<lop-item t='person-field'/>");
    EXPECT_EQ(field.windowTitle(), "Edit List of People Person Field");
    EXPECT_EQ(Get<QComboBox>("cmbField")->currentText(), "Name");
    EXPECT_FALSE(field.OKButton()->isEnabled());
    Type("txtProps0", "Born");
    Choose("cmbField", "Birth Date");
    SaveSettledScreenshot(field, "frmUILoPPersonField.png");
    QTest::mouseClick(field.OKButton(), Qt::LeftButton);
    EXPECT_EQ(field.ReturnCode(), 1);
    EXPECT_EQ(Saved(), "<lop-item t=\"person-field\"><title>Born</title>"
                       "<field>Birth Date</field></lop-item>");
}

TEST_F(LoPDialog, EventsColumn) {
    frmUILoPEvents& events = OpenNew<frmUILoPEvents>("<lop-item t='events'><z/></lop-item>");
    EXPECT_EQ(events.windowTitle(), "Edit List of People Events");
    EXPECT_FALSE(events.OKButton()->isEnabled());
    EXPECT_FALSE(Get<QComboBox>("cmbWitnessed")->isEnabled());
    EXPECT_TRUE(Get<QLineEdit>("txtMemoValue")->isReadOnly());
    Type("txtProps0", " ");
    EXPECT_FALSE(events.OKButton()->isEnabled());
    Type("txtProps0", "Census");
    EXPECT_TRUE(events.OKButton()->isEnabled());
    Choose("cmbOperator", "Contains");
    EXPECT_FALSE(Get<QLineEdit>("txtMemoValue")->isReadOnly());
    Type("txtMemoValue", "farm");
    Choose("cmbPrimary", "Both");
    EXPECT_TRUE(Get<QComboBox>("cmbWitnessed")->isEnabled());
    Choose("cmbWitnessed", "Witnessed Only");
    Type("txtProps1", "1x2");
    Type("txtProps2", "123456");
    auto* types = Get<QListWidget>("lstEventTypes");
    types->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(types->toolTip(), "Census");
    SaveSettledScreenshot(events, "frmUILoPEvents.png");
    QTest::mouseClick(events.OKButton(), Qt::LeftButton);
    EXPECT_EQ(events.ReturnCode(), 1);
    EXPECT_EQ(Saved(), "<lop-item t=\"events\"><z/><title>Census</title>"
                       "<memo-operator>Contains</memo-operator><memo-value>farm</memo-value>"
                       "<primary>Both</primary><witnessed>Witnessed Only</witnessed>"
                       "<min-tags>12</min-tags><max-tags>12345</max-tags>"
                       "<heading>Date || Place</heading><output>&lt;[D]&gt; || &lt;[L]&gt;</output>"
                       "<event-filter>Selected</event-filter><event-types><v>Census</v>"
                       "</event-types></lop-item>");
}

TEST_F(LoPDialog, IsTheDialogOfLoPItems) {
    EXPECT_TRUE(ItemDialogs(nullptr, context).Has("LoP", ""));
}

} // namespace
