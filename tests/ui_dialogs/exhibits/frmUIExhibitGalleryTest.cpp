/*
 * Drives the exhibit gallery dialog through its widgets and compares the item XML it leaves
 * behind. The fixture constructor fills the callbacks of the context before a test opens the
 * dialog, so the proposed name, the flags and the tag types are known. A test then opens an item,
 * looks widgets up by object name and watches how one choice enables, shows or demands another.
 * The first test ends with OK and the second with Cancel, while the third leaves the dialog open
 * and listens to the editor callback instead.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/exhibits/frmUIExhibitGallery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ExhibitGalleryDialog : public ItemDialogTest<frmUIExhibitGallery> {
protected:
    ExhibitGalleryDialog() {
        // An item that comes without a url gets this name in txtUrl.
        context.ProposeName = [] { return std::string("ui03"); };
        // The second string is what lblValues shows once the flag is chosen.
        context.Flags = [] { return std::vector<ItemDialogFlag>{{"Living", "?NY"}}; };
        context.TagTypes = [] {
            return std::vector<std::pair<std::string, int32_t>>{{"Birth", 1}, {"Death", 2}};
        };
    }
};

TEST_F(ExhibitGalleryDialog, NewPersonGalleryThenOk) {
    frmUIExhibitGallery& dialog =
        OpenNew("<item t='Exhibit Gallery'><root-item>1</root-item></item>");
    EXPECT_EQ(dialog.windowTitle(), "Edit Exhibit Gallery");
    EXPECT_EQ(Get<QLineEdit>("txtUrl")->text(), "ui03");
    EXPECT_EQ(Get<QLineEdit>("txtBoxHeight")->text(), "200");
    EXPECT_TRUE(Get<QCheckBox>("chkLightbox")->isChecked());
    // The title is still empty, and that alone holds OK back: the next line types one and OK comes
    // on.
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Type("txtTitle", "Portraits");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    // The url is cleaned as it is typed: capitals become small and the space is dropped, so "My
    // Portraits" gives "myportraits".
    Type("txtUrl", "My Portraits");
    EXPECT_EQ(Get<QLineEdit>("txtUrl")->text(), "myportraits");
    // The letter is refused and the digits around it stay, so "2x0" gives "20".
    Type("txtPerPage", "2x0");
    EXPECT_EQ(Get<QLineEdit>("txtPerPage")->text(), "20");

    // The text filter needs its value.
    EXPECT_FALSE(Get<QLineEdit>("txtValue")->isEnabled());
    // Choosing a field makes its value mandatory, so a dialog that was ready for OK is not ready
    // again until txtValue is filled.
    Choose("cmbField", "Caption");
    EXPECT_TRUE(Get<QLineEdit>("txtValue")->isEnabled());
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Type("txtValue", "portrait");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());

    // The record type decides which of the dependent combos show: a person gets cmbPrimary and not
    // cmbSortOrderOther.
    Choose("cmbRecordType", "Person");
    EXPECT_TRUE(Get<QComboBox>("cmbPrimary")->isVisible());
    EXPECT_FALSE(Get<QComboBox>("cmbSortOrderOther")->isVisible());
    EXPECT_FALSE(Get<QLineEdit>("txtFlagValues")->isEnabled());
    Choose("cmbFlagLabels", "Living");
    EXPECT_EQ(Get<QLabel>("lblValues")->text(), "?NY");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    // Flag values are turned into capitals. As with the text filter, OK waits for them once a flag
    // is chosen.
    Type("txtFlagValues", "ny");
    EXPECT_EQ(Get<QLineEdit>("txtFlagValues")->text(), "NY");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    // Saved as flag-include 0.
    Choose("cmbInclude", "Exclude");

    // The text box edits whichever page part is selected, so the row must be set before typing.
    // Row 2 is the part saved as the header element.
    Get<QListWidget>("lstPageItems")->setCurrentRow(2);
    QTest::keyClicks(Get<QPlainTextEdit>("txtPageProps"), "Family faces");
    SaveSettledScreenshot(dialog, "frmUIExhibitGallery.png");

    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    // The whole string is compared, so fields the test never touched must be written with their
    // defaults, such as box-width 100. The root-item element of the input is gone after OK.
    EXPECT_EQ(Saved(), "<item t=\"Exhibit Gallery\"><title>Portraits</title><enabled>1</enabled>"
                       "<url>myportraits</url><menu>MenuBar</menu><image>none</image>"
                       "<per-page>20</per-page><box-width>100</box-width>"
                       "<box-height>200</box-height><thumb-width>100</thumb-width>"
                       "<thumb-height>100</thumb-height><header>Family faces</header>"
                       "<show-filename>0</show-filename><enable-lightbox>1</enable-lightbox>"
                       "<text-field>Caption</text-field><text-operator>Contains</text-operator>"
                       "<text-contains>portrait</text-contains><record-type>Person</record-type>"
                       "<sort-order>None</sort-order><primary>Both</primary>"
                       "<flag-label>Living</flag-label><flag-include>0</flag-include>"
                       "<flag-values>NY</flag-values></item>");
}

TEST_F(ExhibitGalleryDialog, EventGalleryLoadsItsTagTypeAndCancelKeepsIt) {
    frmUIExhibitGallery& dialog =
        Open("<item t='Exhibit Gallery'><title>G</title><url>g</url><record-type>Event"
             "</record-type><event-type>Death</event-type><event-no>2</event-no></item>");
    EXPECT_TRUE(Get<QComboBox>("cmbEventType")->isVisible());
    EXPECT_EQ(Get<QComboBox>("cmbEventType")->currentText(), "Death");
    // Taken after loading, so the comparison below covers just the edit and the Cancel.
    const std::string before = Saved();
    Choose("cmbEventType", "Birth");
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 2);
    EXPECT_EQ(Saved(), before);
}

// F7 in the page-part box passes the macros of page HTML, except for the head tags.
TEST_F(ExhibitGalleryDialog, F7MacroTypesFollowThePagePart) {
    std::vector<std::string> types;
    // Records the macro types of each F7 call. The empty optional hands no text back to the
    // dialog.
    context.OpenEditor = [&types](const ItemDialogContext::EditorField& field) {
        types.push_back(field.MacroTypes);
        return std::optional<std::string>();
    };
    Open("<item t='Exhibit Gallery'><title>G</title><url>g</url><root-item>1</root-item></item>");
    auto* list = Get<QListWidget>("lstPageItems");
    auto* text = Get<QPlainTextEdit>("txtPageProps");
    for (int row = 0; row < list->count(); ++row) {
        list->setCurrentRow(row);
        text->setFocus();
        QTest::keyClick(text, Qt::Key_F7);
        EXPECT_EQ(types.back(), list->item(row)->text() == "Head Tags" ? "" : "TS")
            << list->item(row)->text().toStdString();
    }
    // One editor call for each row. Without this, a key press that opened nothing could pass,
    // because types.back() would still hold the equal entry of the row before.
    EXPECT_EQ(types.size(), static_cast<std::size_t>(list->count()));
    // Keeps the test from passing on an empty list, where the loop would check nothing.
    EXPECT_GE(list->count(), 2);
}

} // namespace
