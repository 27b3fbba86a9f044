#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/lists/frmUIPlaceIndex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PlaceIndexDialog : public ItemDialogTest<frmUIPlaceIndex> {
protected:
    PlaceIndexDialog() {
        context.GraphicChoices = [] { return std::string("none||places"); };
        context.MapSiteChoices = [] { return std::string("Google||Bing"); };
    }
    QCheckBox* Option(int index) { return Get<QCheckBox>(QString("chkOptions%1").arg(index)); }
};

TEST_F(PlaceIndexDialog, EditThenOk) {
    frmUIPlaceIndex& dialog =
        OpenNew("<item t='Place Index'><title>Places</title><root-item>1</root-item></item>");
    EXPECT_EQ(dialog.windowTitle(), "Edit Place Index");
    // No file name yet and none proposed.
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Type("txtUrl", "Places Index");
    EXPECT_EQ(Get<QLineEdit>("txtUrl")->text(), "placesindex");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    EXPECT_TRUE(Get<QListWidget>("lstSites")->isEnabled());

    // Show information off: its two options and, with no index links, the map options go.
    Option(1)->click();
    EXPECT_FALSE(Option(2)->isEnabled());
    EXPECT_FALSE(Option(6)->isEnabled());
    EXPECT_FALSE(Option(7)->isEnabled());
    EXPECT_FALSE(Get<QListWidget>("lstSites")->isEnabled());
    Option(5)->click();
    EXPECT_TRUE(Option(7)->isEnabled());
    EXPECT_TRUE(Get<QListWidget>("lstSites")->isEnabled());
    Get<QCheckBox>("chkPlaceLevels0")->click();
    Get<QListWidget>("lstSites")->item(1)->setCheckState(Qt::Checked);
    SaveSettledScreenshot(dialog, "frmUIPlaceIndex.png");

    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    const std::string saved = Saved();
    for (const char* part :
         {"<url>placesindex</url>", "<l0>1</l0>", "<show-info>0</show-info>",
          "<index-page-map-links>1</index-page-map-links>", "<sites><choice>Bing</choice></sites>"})
        EXPECT_NE(saved.find(part), std::string::npos) << part;
}

} // namespace
