/*
 * Takes a new relationship chart from an empty form to a saved item, watching after each edit
 * whether OK is available. The context answers the form's requests with fixed values, so no
 * project or search window is needed.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/ItemDialogs.h"
#include "ui/dialogs/charts/frmUIChartRelationship.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class RelationshipDialog : public ItemDialogTest<frmUIChartRelationship> {
protected:
    RelationshipDialog() {
        context.GraphicChoices = [] { return std::string("none||home"); };
        context.DateFormats = [] { return std::string("d Mmm yyyy||Aaaa d Mmm yyy"); };
        context.ProposeName = [] { return std::string("ui03"); };
        // The answer of the person search: a click on the find button puts this 8 into the first
        // person's box.
        context.SearchByName = [] { return int32_t{8}; };
    }
};

TEST_F(RelationshipDialog, NewChartEditedThenOk) {
    frmUIChartRelationship& dialog =
        OpenNew("<item t='Chart' st='Relationship'><root-item>1</root-item></item>");
    EXPECT_EQ(dialog.windowTitle(), "Edit Relationship Chart");
    // OK needs a title and both persons: it stays disabled after the title and person 8, and
    // becomes available with person 9.
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Type("txtTitle", "Cousins");
    QTest::mouseClick(Get<QToolButton>("picFindPerson1"), Qt::LeftButton);
    EXPECT_EQ(Get<QLineEdit>("txtPerson1")->text(), "8");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Type("txtPerson2", "x9");
    EXPECT_EQ(Get<QLineEdit>("txtPerson2")->text(), "9"); // digits only
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    // The smallest box width lies between these two values: 10 disables OK and 11 enables it
    // again.
    Type("txtBoxWidth", "10");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Type("txtBoxWidth", "11");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    Type("txtFilename", "Our Cousins");
    // The name is cleaned as it is typed: capitals become small letters and the blank is dropped.
    EXPECT_EQ(Get<QLineEdit>("txtFilename")->text(), "ourcousins");
    Choose("cmbItemClass", "Content Item");
    // Hiding the box does not discard its value; the url is still saved below as ourcousins.
    EXPECT_FALSE(Get<QLineEdit>("txtFilename")->isVisible());
    EXPECT_TRUE(Get<QCheckBox>("chkShowTitle")->isVisible());
    Choose("cmbLegend", "Top");
    Get<QCheckBox>("chkIncludeSpouses")->click();
    SaveSettledScreenshot(dialog, "frmUIChartRelationship.png");
    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    const std::string saved = SavedInner();
    // Fragments are looked for instead of the whole text, so other chart settings may stand
    // between them, while the order inside each fragment is still checked.
    for (const char* part :
         {"<title>Cousins</title><enabled>1</enabled><item-class>Content Item</item-class>"
          "<url>ourcousins</url>",
          "<p1>8</p1><p2>9</p2>", "<box-width>11</box-width>",
          "<legend-position>Top</legend-position><include-spouses>0</include-spouses>"})
        EXPECT_NE(saved.find(part), std::string::npos) << part << "\n" << saved;
}

TEST_F(RelationshipDialog, TheDialogIsRegistered) {
    EXPECT_TRUE(ItemDialogs(nullptr, context).Has("Chart", "Relationship"));
}

} // namespace
