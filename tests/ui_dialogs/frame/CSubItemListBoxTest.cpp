/*
 * Tests the list box that shows, adds, edits, deletes and moves sub-items kept as XML rows. The
 * fixture parses a document with rows A and B, fills the list model from its root and builds the
 * widget on that model. Editing goes through a sub-item type that changes the row without opening
 * a window. The tests act on the buttons and the list, then compare the visible rows with the XML,
 * as the two must stay in step.
 */
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/frame/CSubItemListBox.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct TitledSubItem : ISubItem {
    // Plays a user who enters "New" and confirms. The old title is removed first, since appending
    // alone would leave an edited row with two titles. A row just added has none, hence the check.
    int32_t ShowDialog(XmlNode element) override {
        if (XmlNode old = XmlDoc::FirstChild(element, "title"))
            XmlDoc::Remove(old);
        XmlDoc::AppendElement(element, "title", "New");
        return 1;
    }
};

class SubItemListBox : public ::testing::Test {
protected:
    // The factory notes each subtype it is asked for. The widget works on list, which in turn
    // works on the document, so the members are declared in that order and destroyed in reverse,
    // the box first.
    SubItemListBox()
        : document(XmlDoc::FromString("<subitems><row><title>A</title></row>"
                                      "<row><title>B</title></row></subitems>",
                                      "test")),
          list([this](const std::string&, const std::string& subType) {
              chosenSubTypes.push_back(subType);
              return std::make_unique<TitledSubItem>();
          }) {
        list.FillList(document.Root());
        box = std::make_unique<CSubItemListBox>(list, "row", nullptr);
        box->show();
    }
    template <class Widget>
    Widget* Get(const char* name) {
        return Child<Widget>(*box, name);
    }
    std::string Xml() const { return XmlDoc::InnerXml(document.Root()); }

    XmlDoc document;
    std::vector<std::string> chosenSubTypes;
    modSubItems list;
    std::unique_ptr<CSubItemListBox> box;
};

TEST_F(SubItemListBox, ButtonsFollowTheSelection) {
    EXPECT_EQ(box->List()->count(), 2);
    EXPECT_TRUE(Get<QPushButton>("cmdAdd")->isEnabled());
    for (const char* name : {"cmdEdit", "cmdDelete"})
        EXPECT_FALSE(Get<QPushButton>(name)->isEnabled()) << name;
    // With no row selected there is nothing to move, so both arrows are off.
    EXPECT_FALSE(Get<QToolButton>("cmdMoveUp")->isEnabled());
    EXPECT_FALSE(Get<QToolButton>("cmdMoveDown")->isEnabled());

    box->List()->setCurrentRow(0);
    EXPECT_TRUE(Get<QPushButton>("cmdEdit")->isEnabled());
    // The first of two rows can only go down; after the move it is the last one and can only go
    // up.
    EXPECT_FALSE(Get<QToolButton>("cmdMoveUp")->isEnabled());
    EXPECT_TRUE(Get<QToolButton>("cmdMoveDown")->isEnabled());
    SaveSettledScreenshot(*box, "CSubItemListBox.png");

    // Moves the XML row along with the visible one, and the selection follows: A goes from row 0
    // to row 1 and stays current.
    Get<QToolButton>("cmdMoveDown")->click();
    EXPECT_EQ(box->List()->item(0)->text(), "B");
    EXPECT_EQ(box->List()->currentRow(), 1);
    EXPECT_EQ(Xml(), "<row><title>B</title></row><row><title>A</title></row>");
    EXPECT_TRUE(Get<QToolButton>("cmdMoveUp")->isEnabled());
    EXPECT_FALSE(Get<QToolButton>("cmdMoveDown")->isEnabled());

    // Deletes A, the current row. B is left, but Delete goes off with the row it applied to.
    Get<QPushButton>("cmdDelete")->click();
    EXPECT_EQ(box->List()->count(), 1);
    EXPECT_FALSE(Get<QPushButton>("cmdDelete")->isEnabled());
}

TEST_F(SubItemListBox, AddAsksForTheSubtypeAndStopsWhenCancelled) {
    int changes = 0;
    QObject::connect(box.get(), &CSubItemListBox::Changed, [&changes] { ++changes; });
    // An empty optional is a cancelled choice: no sub-item is created, no row appears and Changed
    // is not emitted. The empty list also shows that filling the fixture's two rows never called
    // the factory.
    box->SetSubTypeChooser([] { return std::optional<std::string>(); });
    Get<QPushButton>("cmdAdd")->click();
    EXPECT_TRUE(chosenSubTypes.empty());
    EXPECT_EQ(changes, 0);

    // The chosen subtype goes to the factory and is stored as the t attribute of the new row,
    // which is added at the end. One added row gives one Changed signal.
    box->SetSubTypeChooser([] { return std::optional<std::string>("spacer"); });
    Get<QPushButton>("cmdAdd")->click();
    EXPECT_EQ(chosenSubTypes, std::vector<std::string>{"spacer"});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box->List()->count(), 3);
    EXPECT_EQ(box->List()->item(2)->text(), "New");
    EXPECT_EQ(Xml(), "<row><title>A</title></row><row><title>B</title></row>"
                     "<row t=\"spacer\"><title>New</title></row>");
}

TEST_F(SubItemListBox, DoubleClickEditsWhileEditIsEnabled) {
    box->List()->setCurrentRow(1);
    QListWidgetItem* row = box->List()->item(1);
    // Emits the signal directly, so the test does not depend on where the row is drawn. Row 1 is
    // selected beforehand because the double click counts only while Edit is enabled.
    emit box->List()->itemDoubleClicked(row);
    EXPECT_EQ(box->List()->item(1)->text(), "New");
    EXPECT_EQ(Xml(), "<row><title>A</title></row><row><title>New</title></row>");
}

} // namespace
