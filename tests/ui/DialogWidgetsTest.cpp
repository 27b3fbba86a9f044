/*
 * Checks the helpers that move values between dialog controls and an item's XML, tidy typed text
 * and show a colour in a text box. ItemDialog plays the part of an item dialog, with a tag on each
 * control naming the element its value is saved under. The round trip saves one dialog into an
 * item and loads a second, fresh dialog from it, so values can only travel through the XML. The
 * flag filter helpers are given just the dialog and have to find their controls inside it.
 */
#include "ui/window/DialogWidgets.h"
#include "ui/window/ColorBox.h"

#include "platform/xml/XmlDocument.h"

#include "tests/ui/Screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace DialogWidgets;

namespace {

// The content is inserted as markup without escaping, so it has to be well-formed XML.
XmlDocument Item(const std::string& content = "") {
    return XmlDocument::LoadText("<item t=\"x\">" + content + "</item>");
}

// Joins the child elements in document order as name=text; so that one string comparison covers
// names, values and order together.
std::string Children(const XmlNode& item) {
    std::string text;
    for (const XmlNode& child : item.Children())
        text += child.Name() + "=" + child.Text() + ";";
    return text;
}

// Makes a control with an object name to be found by and a tag that names its element. The dialog
// must already have its layout, because the control is added to it here; the dialog is the parent
// and deletes the control.
template <typename Widget>
Widget* Tagged(QWidget& dialog, const char* name, const char* tag) {
    auto* widget = new Widget(&dialog);
    widget->setObjectName(name);
    SetTag(widget, tag);
    dialog.layout()->addWidget(widget);
    return widget;
}

// An item dialog's value controls, each tagged with its element.
class ItemDialog : public QDialog {
public:
    ItemDialog() {
        // Passing the dialog installs the layout on it, which has to happen before the first call
        // of Tagged.
        new QVBoxLayout(this);
        Show = Tagged<QCheckBox>(*this, "chkShow", "show");
        Style = Tagged<QComboBox>(*this, "cmbStyle", "style");
        // A double bar separates the entries, so Plain is entry 0 and Boxed entry 1.
        FillCombo(Style, 0, "Plain||Boxed");
        Title = Tagged<QLineEdit>(*this, "txtTitle", "title");
        Text = Tagged<QPlainTextEdit>(*this, "txtText", "text");
        Mode = Tagged<QComboBox>(*this, "cmbMode", "mode");
        FillCombo(Mode, 0, "All||BMDB Only||Selected");
        Events = Tagged<QListWidget>(*this, "lstEvents", "events");
        // With single selection, selecting Burial in the round trip would drop Birth.
        Events->setSelectionMode(QAbstractItemView::MultiSelection);
        FillList(Events, "Birth||Death||Burial");
        Labels = Tagged<QComboBox>(*this, "cmbFlagLabels", "flag");
        FillCombo(Labels, 0, "(none)||Private||Living");
        Include = Tagged<QComboBox>(*this, "cmbInclude", "include");
        FillCombo(Include, 1, "Exclude||Include");
        Values = Tagged<QLineEdit>(*this, "txtFlagValues", "values");
    }

    // These controls belong to the dialog, so the pointers are good only as long as it lives.
    QCheckBox* Show;
    QComboBox* Style;
    QLineEdit* Title;
    QPlainTextEdit* Text;
    QComboBox* Mode;
    QListWidget* Events;
    QComboBox* Labels;
    QComboBox* Include;
    QLineEdit* Values;
};

TEST(DialogWidgetsTest, ValuesGoToTheItemAndComeBack) {
    ItemDialog dialog;
    // The third state is saved as 2, but loading turns it into a plain tick, as the check on the
    // second dialog expects.
    dialog.Show->setCheckState(Qt::PartiallyChecked);
    dialog.Style->setCurrentIndex(1);
    dialog.Title->setText("Family");
    dialog.Text->setPlainText("one\ntwo");
    dialog.Mode->setCurrentText("Selected");
    dialog.Events->item(0)->setSelected(true);
    dialog.Events->item(2)->setSelected(true);
    dialog.Labels->setCurrentIndex(2);
    dialog.Include->setCurrentIndex(0);
    dialog.Values->setText("Y");
    dialog.Values->hide();

    XmlDocument document = Item();
    XmlNode item = document.Root();
    for (QWidget* control :
         std::initializer_list<QWidget*>{dialog.Show, dialog.Style, dialog.Title, dialog.Text})
        SaveControl(item, control, true);
    SaveControl(item, dialog.Values, true); // hidden: skipped
    SaveSelectionList(item, dialog.Mode, dialog.Events);
    // Unlike SaveControl, this saves the values box although it is hidden, so Y still reaches the
    // item.
    SaveFlagFilter(&dialog, item);
    // The line feed in the text box becomes a carriage return and line feed in the XML. Mode and
    // flag are saved by their text but include by its entry number, and the selected events are
    // run together without a separator.
    EXPECT_EQ(Children(item), "show=2;style=Boxed;title=Family;text=one\r\ntwo;mode=Selected;"
                              "events=BirthBurial;flag=Living;include=0;values=Y;");
    EXPECT_EQ(SelectedItemsText(dialog.Events), "Birth, Burial");

    ItemDialog loaded;
    for (QWidget* control :
         std::initializer_list<QWidget*>{loaded.Show, loaded.Style, loaded.Title, loaded.Text})
        LoadControl(item, control);
    LoadSelectionList(item, loaded.Mode, loaded.Events);
    LoadFlagFilter(&loaded, item);
    EXPECT_EQ(loaded.Show->checkState(), Qt::Checked);
    EXPECT_EQ(loaded.Style->currentText(), "Boxed");
    EXPECT_EQ(loaded.Title->text(), "Family");
    EXPECT_EQ(loaded.Text->toPlainText(), "one\ntwo");
    EXPECT_EQ(loaded.Mode->currentText(), "Selected");
    EXPECT_EQ(SelectedItemsText(loaded.Events), "Birth, Burial");
    // Birth and Burial are both selected, and the current row has to be the first of them.
    EXPECT_EQ(loaded.Events->currentRow(), 0);
    EXPECT_EQ(loaded.Labels->currentIndex(), 2);
    EXPECT_EQ(loaded.Include->currentIndex(), 0);
    EXPECT_EQ(loaded.Values->text(), "Y");
}

TEST(DialogWidgetsTest, ListOnlyComboKeepsItsEntryForAnUnknownText) {
    ItemDialog dialog;
    dialog.Style->setCurrentIndex(1);
    // Neither Fancy nor Adopted is among the entries of its combo box, and there is no include
    // element at all.
    XmlDocument document = Item("<style>Fancy</style><flag>Adopted</flag>");
    LoadControl(document.Root(), dialog.Style);
    EXPECT_EQ(dialog.Style->currentText(), "Boxed");
    // A flag the list lost leaves the flag combo box without an entry.
    LoadFlagFilter(&dialog, document.Root());
    EXPECT_EQ(dialog.Labels->currentIndex(), -1);
    // With no include element in the item, the box shows entry 1, Include.
    EXPECT_EQ(dialog.Include->currentIndex(), 1);
}

TEST(DialogWidgetsTest, TypedTextIsCleanedKeepingTheCaret) {
    QLineEdit box;
    box.setText("  abc");
    // Trimming and upper case leave three characters. Position 4 would lie past their end, so the
    // caret comes to rest at 3.
    box.setCursorPosition(4);
    ForceUpperCase(&box);
    EXPECT_EQ(box.text(), "ABC");
    EXPECT_EQ(box.cursorPosition(), 3);

    box.setText("My Page!");
    // The caret stands at the end of eight characters. Dropping the space and the exclamation mark
    // leaves six, so it moves to 6.
    box.setCursorPosition(8);
    ForceIdentifier(&box);
    EXPECT_EQ(box.text(), "mypage");
    EXPECT_EQ(box.cursorPosition(), 6);

    QLineEdit grey;
    EnableTextBox(&grey, false);
    EXPECT_FALSE(grey.isEnabled());
    // A disabled box takes the button colour as its background, and enabling it brings the normal
    // base colour back.
    EXPECT_EQ(grey.palette().color(QPalette::Base),
              grey.style()->standardPalette().color(QPalette::Active, QPalette::Button));
    EnableTextBox(&grey, true);
    EXPECT_EQ(grey.palette().color(QPalette::Base),
              grey.style()->standardPalette().color(QPalette::Active, QPalette::Base));
}

TEST(ColorBoxTest, BoxShowsTheColourInReadableText) {
    // The first two fields are what ShowColor is given, the colour and the text to show; the
    // others are what the box must have afterwards.
    struct Case {
        const char* color;
        const char* shown;
        QColor background;
        QColor text;
        const char* boxText;
    };
    // Dark backgrounds get white text and white gets black. Shown text that is a colour is
    // rewritten in hex, so #fff becomes #ffffff, while 12345 is no colour and gives Invalid on
    // black. INHERIT stays as text, with the named colour as background only.
    const Case cases[] = {
        {"red", "red", QColor(255, 0, 0), Qt::white, "#ff0000"},
        {"#fff", "#fff", Qt::white, Qt::black, "#ffffff"},
        {"12345", "12345", Qt::black, Qt::white, "Invalid"},
        {"dark slate grey", "INHERIT", QColor(0x2f, 0x4f, 0x4f), Qt::white, "INHERIT"},
    };
    QLineEdit box;
    for (const Case& c : cases) {
        ColorBox::ShowColor(&box, c.color, true, c.shown);
        EXPECT_EQ(box.palette().color(QPalette::Base), c.background) << c.color;
        EXPECT_EQ(box.palette().color(QPalette::Text), c.text) << c.color;
        EXPECT_EQ(box.text().toStdString(), c.boxText);
    }
    box.setText("typed");
    // Passing false changes the colours but not the text; otherwise a word that is no colour would
    // be expected to turn into Invalid, as 12345 did.
    ColorBox::ShowColor(&box, "blue", false, "typed");
    EXPECT_EQ(box.text(), "typed");
    box.show();
    EXPECT_TRUE(SaveScreenshot(box, "colour-box.png"));
}

} // namespace
