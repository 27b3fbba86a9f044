#include "sitedef/CQVSdfCommands.h"
#include "tests/support/SampleSiteCopy.h"
#include "ui/dialogs/ItemDialogs.h"
#include "ui/window/CEditMenu.h"
#include "ui/window/CItemTreeFrame.h"
#include "ui/window/CItemTreeView.h"
#include "ui/window/CPropertyPanel.h"
#include "ui/window/CSectionPanel.h"
#include "ui/window/CWindowItemDialogs.h"
#include "ui/window/CWindowUserItems.h"
#include "ui/window/frmMain.h"

#include "foundation/CUnattendedMessageSink.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVProperty.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/XmlDoc.h"
#include "ui/model/CQVItemTree.h"
#include "ui/model/CQVPropertyChange.h"

#include "tests/support/AccessKeyWalker.h"
#include "tests/support/ScratchFolder.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/WhenShown.h"

#include <QAction>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <algorithm>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Answers as a user who is not there, except that a question offering the button Choose (its
// caption without "&") gets that button.
class ChoosingMessageSink : public CUnattendedMessageSink {
public:
    using CUnattendedMessageSink::CUnattendedMessageSink;
    // Only the default index is changed before the call goes on to the base class, which gives and
    // records the answer. With Choose set to "Delete" and captions "Cancel" and "&Delete", index 1
    // becomes the default; if no caption matches, the caller's default stays.
    int16_t ShowMessage(const std::string& title, const std::string& text,
                        const std::vector<std::string>& captions, int16_t defaultIndex) override {
        for (std::size_t index = 0; index < captions.size(); ++index) {
            std::string caption = captions[index];
            // Captions carry "&" before their access key, so it is taken out of the copy before
            // comparing; the captions passed on keep it.
            std::erase(caption, '&');
            if (!Choose.empty() && caption == Choose)
                defaultIndex = static_cast<int16_t>(index);
        }
        return CUnattendedMessageSink::ShowMessage(title, text, captions, defaultIndex);
    }
    // While this is empty, questions get their own default answer. It stays in force for every
    // later question until a test changes it.
    std::string Choose;
};

// The sample site open in the window with the "User Items" section shown.
class ItemTreeWindowTest : public testing::Test {
protected:
    ItemTreeWindowTest() : m_messages(m_out) {
        m_window = std::make_unique<frmMain>(fs::path(QV_SOURCE_DIR) / "data",
                                             m_scratch.Path() / "settings", m_messages,
                                             SampleSiteCopy("item-tree-test.sdf").string(), m_out);
        EXPECT_TRUE(m_window->Load()) << m_out.str();
        // The test's items answer their dialogs themselves; no item dialog opens.
        m_window->UserItems().ShowDialog = [](IUserItem& object, XmlNode item) {
            return object.ShowDialog(item);
        };
        m_window->resize(1100, 760);
        m_window->show();
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return m_window->Program().Document().IsLoaded(); }, 10000))
            << m_out.str();
        m_window->Sections().Properties_ShowSection("User Items");
        // Taken only after the section is shown, because Tree() gives null while another section
        // is on screen.
        m_frame = m_window->UserItems().Tree();
    }

    CQVDFile& Site() { return m_window->Program().Document(); }
    XmlNode List() { return Site().UserItemsElement(); }
    // The top-level item with that title.
    XmlNode TopItem(const std::string& title) {
        // Looks only at direct children of the list, so an item moved into a page is no longer
        // found. The title stands between single quotes in the XPath and must not contain one
        // itself.
        return List().SelectSingleNode("item[title='" + title + "']");
    }
    // The node of the item; nullptr when the tree has none.
    QTreeWidgetItem* NodeOf(XmlNode item) {
        // Nodes carry the id of their item in Qt::UserRole. Matching by id and not by title keeps
        // two items with the same title apart.
        const QString key = QString::fromStdString(XmlDoc::Attr(item, "id"));
        for (QTreeWidgetItemIterator node(m_frame->Tree()); *node; ++node)
            if ((*node)->data(0, Qt::UserRole).toString() == key)
                return *node;
        return nullptr;
    }
    // The titles of the top-level items in the document and of the root's nodes.
    std::string DocumentTitles() {
        // Each title is followed by "|", so a search for "A|B|" finds B only directly after A.
        std::string text;
        for (XmlNode item : XmlDoc::Children(List(), "item"))
            text += XmlDoc::ChildText(item, "title") + "|";
        return text;
    }
    // Builds the same form as DocumentTitles, so one comparison covers both the titles and their
    // order. Without a root the text stays empty.
    std::string TreeTitles() {
        std::string text;
        QTreeWidgetItem* root = m_frame->Tree()->topLevelItem(0);
        for (int index = 0; root && index < root->childCount(); ++index)
            text += root->child(index)->text(0).toStdString() + "|";
        return text;
    }
    // Finds the action by its object name and gives null when there is none.
    QAction* Button(const char* key) { return m_frame->Toolbar()->findChild<QAction*>(key); }
    bool Told(const std::string& text) const {
        for (const auto& answer : m_messages.Answers())
            if (answer.text == text)
                return true;
        return false;
    }

    ScratchFolder m_scratch;
    std::ostringstream m_out;
    ChoosingMessageSink m_messages;
    // Declared after the folder, stream and sink it uses, so it is destroyed before them.
    std::unique_ptr<frmMain> m_window;
    // Belongs to the window, not to the fixture. A test that shows another section has to ask
    // UserItems().Tree() again instead of using this pointer.
    CItemTreeFrame* m_frame = nullptr;
};

// An item whose dialog renames the item and answers OK, noting what it was given.
class RenamingItem : public IUserItem {
public:
    explicit RenamingItem(std::string* rootItem) : m_rootItem(rootItem) {}
    // Apart from the title, this item has no content of its own: the calls for content return
    // empty text, and the tests are about the tree and the document.
    int32_t ContentType(XmlNode) override { return SettingsOnly; }
    std::string GetContent(XmlNode, CScriptPage&) override { return {}; }
    std::string GetSubPageContent(XmlNode, CScriptPage&, const std::string&) override { return {}; }
    bool IgnoreEmptyContent() override { return true; }
    // Lets an Add go on to ShowDialog, where the new item gets its title.
    int32_t PreAddDialog(XmlNode) override { return DialogOK; }
    // Notes the root-item marker before removing it; the other way round nothing would be left to
    // read. The tests expect "1" for a top-level item and "0" for one inside a custom page. The
    // item needs a title element, since that is what gets the new text.
    int32_t ShowDialog(XmlNode item) override {
        *m_rootItem = XmlDoc::ChildText(item, "root-item");
        XmlDoc::SetText(XmlDoc::FirstChild(item, "title"), "Renamed");
        // Dialogs rewrite the item's values, the marker gone.
        XmlDoc::Remove(XmlDoc::FirstChild(item, "root-item"));
        return DialogOK;
    }

private:
    // Points to a string in the test, which has to outlive the items made from it.
    std::string* m_rootItem;
};

} // namespace

TEST_F(ItemTreeWindowTest, TheSampleListShowsAsATreeUnderItsRoot) {
    ASSERT_TRUE(m_frame);
    auto* tree = m_frame->Tree();
    EXPECT_EQ(tree->property(CPropertyPanel::TagProperty).toString(), "User Items.Items");
    QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_TRUE(root);
    EXPECT_EQ(tree->currentItem(), root);
    // Compares titles and order in one step, so a node that is missing, extra or misplaced fails
    // here.
    EXPECT_EQ(TreeTitles(), DocumentTitles());
    QTreeWidgetItem* home = NodeOf(TopItem("Home"));
    ASSERT_TRUE(home);
    EXPECT_EQ(home->checkState(0), Qt::Checked);
    EXPECT_EQ(home->childCount(), 1);
    // The root: add and find only (the sample's project is open).
    EXPECT_TRUE(Button("add")->isEnabled());
    EXPECT_FALSE(Button("edit")->isEnabled());
    EXPECT_TRUE(Button("find")->isEnabled());
    // The Edit menu's commands are numbered like the toolbar buttons: 0 is add and 3 is delete, so
    // at the root the first is enabled and the last is not.
    EXPECT_TRUE(m_window->Command("mnuEditItemEdit(0)")->isEnabled());
    EXPECT_FALSE(m_window->Command("mnuEditItemEdit(3)")->isEnabled());
    tree->expandAll();
    EXPECT_TRUE(SaveScreenshot(*m_frame, "item-tree.png"));
    // The tree stayed about twelve rows tall in any window: it takes the panel's height.
    QApplication::processEvents();
    const int panel = m_window->findChild<QWidget*>("picOuter")->height();
    // The tree has to fill more than two thirds of the panel: in a panel 600 high, 400 would still
    // fail. The height is measured again after the resize, so a fixed number of rows can't pass
    // both times.
    EXPECT_GT(tree->height(), panel * 2 / 3) << tree->height() << " of " << panel;
    m_window->resize(1100, 1000);
    QApplication::processEvents();
    EXPECT_GT(tree->height(), m_window->findChild<QWidget*>("picOuter")->height() * 2 / 3);
    EXPECT_TRUE(SaveScreenshot(*m_window, "main-window-user-items.png"));
}

TEST_F(ItemTreeWindowTest, MoveDuplicateAndDeleteChangeDocumentAndTreeTogether) {
    ASSERT_TRUE(m_frame);
    const std::string start = DocumentTitles();
    // The commands act on the selected item, so a failed selection ends the test before anything
    // is changed.
    ASSERT_TRUE(m_window->UserItems().Tree_Select(TopItem("Master Index")));
    Button("moveup")->trigger();
    EXPECT_NE(DocumentTitles(), start);
    // The pair has to begin at the first "Master" in the list, which puts Master Index directly
    // before Surname Index.
    EXPECT_EQ(DocumentTitles().find("Master Index|Surname Index|"),
              DocumentTitles().find("Master"));
    EXPECT_EQ(TreeTitles(), DocumentTitles());
    EXPECT_EQ(XmlDoc::ChildText(m_frame->SelectedItem(), "title"), "Master Index")
        << "the moved item stays selected";
    EXPECT_TRUE(Site().Changed());

    // Duplicate through the Edit menu: the copy comes directly after, the source stays
    // selected.
    m_window->Command("mnuEditItemEdit(2)")->trigger();
    EXPECT_NE(DocumentTitles().find("Master Index|Master Index|Surname Index|"), std::string::npos)
        << DocumentTitles();
    EXPECT_EQ(TreeTitles(), DocumentTitles());

    // Deleting asks first, and the unattended answer is Cancel, so the sink has to be told to
    // press Delete.
    m_messages.Choose = "Delete";
    // The source is still selected, so the original goes and its copy stays. As their titles are
    // the same, the checks look for exactly one Master Index before Surname Index.
    m_window->Command("mnuEditItemEdit(3)")->trigger();
    EXPECT_NE(DocumentTitles().find("|Master Index|Surname Index|"), std::string::npos);
    EXPECT_EQ(DocumentTitles().find("Master Index|Master Index|"), std::string::npos);
    EXPECT_EQ(TreeTitles(), DocumentTitles());
}

// Delete removed an item at once, without a word; it now asks first, naming the item and the
// items inside it that go with it, and the Delete key asks the same.
TEST_F(ItemTreeWindowTest, DeleteAsksNamingTheItemAndWhatGoesWithIt) {
    ASSERT_TRUE(m_frame);
    XmlNode home = TopItem("Home");
    // Counted from the sample itself, so the expected question stays right if the page gets other
    // items.
    const int inside = CQVItemTree::Items_CountNested(home);
    ASSERT_GT(inside, 0);
    ASSERT_TRUE(m_window->UserItems().Tree_Select(home));
    m_frame->Tree()->setFocus();
    // No button has been chosen in the sink yet, so this first press gets the default answer.
    QTest::keyClick(m_frame->Tree(), Qt::Key_Delete);
    // One nested item gives "the item inside it", three give "the 3 items inside it".
    const std::string question =
        "Delete \"Home\" and the " +
        (inside == 1 ? std::string("item") : std::to_string(inside) + " items") + " inside it?";
    ASSERT_FALSE(m_messages.Answers().empty());
    EXPECT_EQ(m_messages.Answers().back().text, question);
    // The unattended answer is the default, Cancel (Delete was the default, so Enter deleted
    // a page with all its items): the page stays.
    EXPECT_EQ(m_messages.Answers().back().caption, "Cancel");
    EXPECT_TRUE(TopItem("Home"));
    // A refused delete must not even mark the document as changed.
    EXPECT_FALSE(Site().Changed());

    // Delete chosen: the page goes with its items.
    m_messages.Choose = "Delete";
    QTest::keyClick(m_frame->Tree(), Qt::Key_Delete);
    EXPECT_FALSE(TopItem("Home"));
    EXPECT_EQ(TreeTitles(), DocumentTitles());
    EXPECT_TRUE(Site().Changed());
}

// Enter did nothing and a right-click offered no commands.
TEST_F(ItemTreeWindowTest, EnterEditsAndTheRightClickMenuOffersTheButtonsCommands) {
    ASSERT_TRUE(m_frame);
    std::string rootItem;
    m_window->UserItems().New = [&rootItem](const std::string&, const std::string&) {
        return std::make_unique<RenamingItem>(&rootItem);
    };
    ASSERT_TRUE(m_window->UserItems().Tree_Select(TopItem("Surname Index")));
    // The menu is built but not opened, so its entries can be read without a popup running its own
    // loop. The test owns it.
    const std::unique_ptr<QMenu> menu = m_frame->Items_ContextMenu();
    std::vector<QAction*> entries;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            entries.push_back(action);
    // ASSERT, because the loop below indexes nine entries.
    ASSERT_EQ(entries.size(), 9u);
    // One index ties together the menu entry, the toolbar button and the numbered Edit command.
    // Separators are skipped in the menu only, so one placed among the first nine toolbar actions
    // would shift the comparison.
    for (int index = 0; index < 9; ++index) {
        const auto* button = m_frame->Toolbar()->actions().at(index);
        EXPECT_EQ(entries[static_cast<std::size_t>(index)]->isEnabled(), button->isEnabled())
            << button->objectName().toStdString();
        EXPECT_EQ(entries[static_cast<std::size_t>(index)]->text(),
                  m_window->Command("mnuEditItemEdit(" + std::to_string(index) + ")")->text());
        // The entry carries its command number as data, in the same numbering as the Edit menu.
        EXPECT_EQ(entries[static_cast<std::size_t>(index)]->data().toInt(), index);
    }
    std::vector<std::string> faults;
    AccessKeyWalker::WalkMenu(*menu, "item menu", {}, faults);
    // The message is built only when the check fails, that is when there is at least one fault, so
    // front() is never called on an empty vector.
    EXPECT_TRUE(faults.empty()) << faults.front();
    m_frame->Tree()->setFocus();
    QTest::keyClick(m_frame->Tree(), Qt::Key_Return);
    EXPECT_EQ(XmlDoc::ChildText(m_frame->SelectedItem(), "title"), "Renamed");
}

TEST_F(ItemTreeWindowTest, ADropIntoItsOwnChildIsRefusedAndOthersMoveTheItem) {
    ASSERT_TRUE(m_frame);
    XmlNode home = TopItem("Home");
    QTreeWidgetItem* homeNode = NodeOf(home);
    QTreeWidgetItem* child = NodeOf(home.SelectSingleNode("item"));
    ASSERT_TRUE(homeNode && child);
    QTreeWidgetItem* root = m_frame->Tree()->topLevelItem(0);
    // A page can go neither into an item of its own, which would cut both off from the list, nor
    // onto itself; the root is refused as a target here too.
    EXPECT_FALSE(m_frame->Items_DropAllowed(homeNode, child));
    EXPECT_FALSE(m_frame->Items_DropAllowed(homeNode, homeNode));
    EXPECT_FALSE(m_frame->Items_DropAllowed(homeNode, root));
    const std::string start = DocumentTitles();
    // Asks for the move although the check has refused it: the move has to refuse by itself and
    // leave the document unmarked.
    m_frame->Items_MoveNode(homeNode, child, false);
    EXPECT_EQ(DocumentTitles(), start);
    EXPECT_FALSE(Site().Changed());

    // The place index dropped before the page's own item goes into the page.
    QTreeWidgetItem* places = NodeOf(TopItem("Place Index"));
    ASSERT_TRUE(m_frame->Items_DropAllowed(places, NodeOf(home.SelectSingleNode("item"))));
    // The target node is looked up again through the document, by the id of the page's first item.
    m_frame->Items_MoveNode(places, NodeOf(TopItem("Home").SelectSingleNode("item")), true);
    // TopItem sees only direct children of the list, so finding nothing means that the item has
    // left the top level.
    EXPECT_FALSE(TopItem("Place Index"));
    EXPECT_EQ(XmlDoc::ChildText(TopItem("Home").SelectSingleNode("item"), "title"), "Place Index");
    EXPECT_EQ(NodeOf(TopItem("Home"))->child(0)->text(0), "Place Index");
    EXPECT_TRUE(Site().Changed());
}

TEST_F(ItemTreeWindowTest, CopyAndPasteThroughTheEditMenuWithTheTreeFocused) {
    ASSERT_TRUE(m_frame);
    ASSERT_TRUE(m_window->UserItems().Tree_Select(TopItem("Surname Index")));
    m_frame->Tree()->setFocus();
    QApplication::processEvents();
    // Which commands are enabled depends on the focused control. The focus change is handled first
    // and the commands are then refreshed by hand, or the check could see an old state.
    m_window->Commands_Refresh();
    ASSERT_TRUE(m_window->Command("mnuEditCopy")->isEnabled());
    m_window->Command("mnuEditCopy")->trigger();
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    EXPECT_TRUE(text.starts_with("<useritems v=\"")) << text;
    // Counted after the copy, so that the comparison measures the paste alone.
    const std::size_t count = XmlDoc::Children(List(), "item").size();
    m_window->Command("mnuEditPaste")->trigger();
    EXPECT_EQ(XmlDoc::Children(List(), "item").size(), count + 1);
    EXPECT_EQ(TreeTitles(), DocumentTitles());

    // Foreign text must add nothing and only report in the status line; the count still includes
    // the one item pasted before.
    QGuiApplication::clipboard()->setText("not an item");
    m_window->Command("mnuEditPaste")->trigger();
    EXPECT_EQ(m_window->StatusText().toStdString(), CQVItemTree::CannotPasteMessage);
    EXPECT_EQ(XmlDoc::Children(List(), "item").size(), count + 1);
}

TEST_F(ItemTreeWindowTest, EditGoesThroughTheItemsDialogAndUpdatesTheNode) {
    ASSERT_TRUE(m_frame);
    std::string rootItem;
    m_window->UserItems().New = [&rootItem](const std::string&, const std::string&) {
        return std::make_unique<RenamingItem>(&rootItem);
    };
    XmlNode nested = TopItem("Charts").SelectSingleNode("item");
    ASSERT_TRUE(m_window->UserItems().Tree_Select(nested));
    QTreeWidgetItem* node = m_frame->Tree()->currentItem();
    ASSERT_TRUE(Button("edit")->isEnabled());
    // The tree's double-click on the node.
    emit m_frame->Tree()->itemDoubleClicked(node, 0);
    EXPECT_EQ(rootItem, "0") << "an item inside a custom page";
    EXPECT_EQ(XmlDoc::ChildText(TopItem("Charts").SelectSingleNode("item"), "title"), "Renamed");
    // Asks for the current node again, since the one held from before the edit need not be the one
    // shown afterwards.
    EXPECT_EQ(m_frame->Tree()->currentItem()->text(0), "Renamed");
    // Editing an item changes the generated pages, so the site must be marked as needing to be
    // made again.
    EXPECT_TRUE(m_window->Sections().PropertyChanges()->NeedsMakeSite());
}

TEST_F(ItemTreeWindowTest, SelectingAnItemShowsItsSectionFirst) {
    ASSERT_TRUE(m_frame);
    XmlNode charts = TopItem("Charts");
    m_window->Sections().Properties_ShowSection("Site");
    // With another section shown there is no tree, so from here the test goes through Tree() and
    // leaves m_frame alone.
    EXPECT_FALSE(m_window->UserItems().Tree());
    // Must bring back the "User Items" section by itself before it can select anything in it.
    EXPECT_TRUE(m_window->UserItems().Tree_Select(charts));
    ASSERT_TRUE(m_window->UserItems().Tree());
    EXPECT_EQ(XmlDoc::ChildText(m_window->UserItems().Tree()->SelectedItem(), "title"), "Charts");
}

TEST_F(ItemTreeWindowTest, APasswordBoxOffersNoCopy) {
    m_window->Sections().Properties_ShowSection("Publish");
    auto* box =
        qobject_cast<QLineEdit*>(m_window->Sections().PropertyPanel()->Control("Publish.Password"));
    ASSERT_TRUE(box);
    box->setText("secret");
    box->setFocus();
    box->selectAll();
    QApplication::processEvents();
    m_window->Commands_Refresh();
    EXPECT_FALSE(m_window->Command("mnuEditCopy")->isEnabled());
    EXPECT_FALSE(m_window->Command("mnuEditCut")->isEnabled());
    // Emptied first, so that any text found afterwards can only have come from the copy.
    QGuiApplication::clipboard()->clear();
    // Called directly, past the disabled command: the password must stay off the clipboard even
    // when Copy runs.
    m_window->EditMenu().Copy();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(ItemTreeWindowTest, CopyInTheSectionTreeGivesTheSectionsPath) {
    m_window->Sections().Properties_ShowSection("Site");
    auto* sections = m_window->findChild<QTreeWidget*>("tv");
    ASSERT_TRUE(sections);
    // Copy works on the focused control, so with the focus here it gives a section and not a
    // property's text.
    sections->setFocus();
    QApplication::processEvents();
    m_window->Commands_Refresh();
    ASSERT_TRUE(m_window->Command("mnuEditCopy")->isEnabled());
    m_window->Command("mnuEditCopy")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Site Settings.Site");
    // Not a user style section: nothing is pasted into it.
    EXPECT_EQ(m_window->EditMenu().UserStyles_Paste(), 0);
}

TEST_F(ItemTreeWindowTest, AddPutsTheNewItemIntoTheSelectedCustomPage) {
    ASSERT_TRUE(m_frame);
    std::string rootItem;
    m_window->UserItems().New = [&rootItem](const std::string&, const std::string&) {
        return std::make_unique<RenamingItem>(&rootItem);
    };
    // Replaces the window that asks for the type. It gives a type for the item list alone; for
    // another list the info stays as constructed, as if nothing had been chosen.
    m_window->UserItems().ChooseType = [](const std::string& listKey) {
        CQVUserItemTypeInfo info;
        if (listKey == "User Items.Items")
            info = {"Link", "", "New link", "https://example.org/", "", 1};
        return info;
    };
    ASSERT_TRUE(m_window->UserItems().Tree_Select(TopItem("Home")));
    const std::size_t count = XmlDoc::Children(TopItem("Home"), "item").size();
    Button("add")->trigger();
    const std::vector<XmlNode> inside = XmlDoc::Children(TopItem("Home"), "item");
    // ASSERT, because back() below needs an element.
    ASSERT_EQ(inside.size(), count + 1);
    EXPECT_EQ(rootItem, "0");
    EXPECT_EQ(XmlDoc::Attr(inside.back(), "t"), "Link");
    // The title "New link" from the chosen type was overwritten by the dialog, while the address,
    // which the dialog doesn't touch, must have come through from that type.
    EXPECT_EQ(XmlDoc::ChildText(inside.back(), "title"), "Renamed");
    EXPECT_EQ(XmlDoc::ChildText(inside.back(), "url"), "https://example.org/");
    // The selection stayed on the page, so the next command did not act on the new item.
    EXPECT_EQ(XmlDoc::Attr(m_frame->SelectedItem(), "id"), XmlDoc::Attr(inside.back(), "id"))
        << "the new item is selected";
    EXPECT_EQ(NodeOf(inside.back())->text(0), "Renamed");
    EXPECT_TRUE(Site().Changed());
}

// Items from the Add menu went to the end of the list whatever was selected.
TEST_F(ItemTreeWindowTest, TheAddMenuPutsTheNewItemNextToTheSelectedItem) {
    ASSERT_TRUE(m_frame);
    std::string rootItem;
    m_window->UserItems().New = [&rootItem](const std::string&, const std::string&) {
        return std::make_unique<RenamingItem>(&rootItem);
    };
    ASSERT_TRUE(m_window->UserItems().Tree_Select(TopItem("Surname Index")));
    // The menu entry already names its type, so no choice is asked for and ChooseType is not
    // replaced here.
    m_window->Command("mnuAddText")->trigger();
    // Looks at the element directly after the selected item, so an item added at the end of the
    // list would fail the type check.
    XmlNode next = TopItem("Surname Index").NextSiblingElement();
    EXPECT_EQ(XmlDoc::Attr(next, "t"), "Text");
    EXPECT_EQ(rootItem, "1") << "a top-level item";
    EXPECT_EQ(XmlDoc::Attr(m_frame->SelectedItem(), "id"), XmlDoc::Attr(next, "id"))
        << "the new item is selected";
    EXPECT_EQ(TreeTitles(), DocumentTitles());
}

TEST_F(ItemTreeWindowTest, RestoreDefaultValueAndOpenEditorActOnTheFocusedControl) {
    m_window->Sections().Properties_ShowSection("Site");
    auto* title =
        qobject_cast<QPlainTextEdit*>(m_window->Sections().PropertyPanel()->Control("Site.Title"));
    ASSERT_TRUE(title);
    title->setPlainText("Another title");
    // Shows that editing the box stores the value at once; without it the restore below would have
    // nothing to undo.
    ASSERT_EQ(Site().GetValue("Site.Title"), "Another title");
    title->setFocus();
    QApplication::processEvents();
    m_window->Commands_Refresh();
    ASSERT_TRUE(m_window->Command("mnuEditRestore")->isEnabled());
    m_window->Command("mnuEditRestore")->trigger();
    // The default is read from the property's definition and not written into the test, so the
    // check holds when the default changes.
    CQVProperty definition(Site().Documents());
    ASSERT_TRUE(definition.LoadByName("Site.Title"));
    EXPECT_EQ(title->toPlainText().toStdString(), definition.DefaultValue);
    EXPECT_EQ(Site().GetValue("Site.Title"), definition.DefaultValue) << "stored by the box";

    // With the item tree focused, Open Editor edits the selected item.
    std::string rootItem;
    m_window->UserItems().New = [&rootItem](const std::string&, const std::string&) {
        return std::make_unique<RenamingItem>(&rootItem);
    };
    m_window->Sections().Properties_ShowSection("User Items");
    ASSERT_TRUE(m_window->UserItems().Tree_Select(TopItem("Charts")));
    QApplication::processEvents();
    m_window->Commands_Refresh();
    ASSERT_TRUE(m_window->Command("mnuEditMemo")->isEnabled());
    m_window->Command("mnuEditMemo")->trigger();
    EXPECT_EQ(rootItem, "1") << "a top-level item";
    EXPECT_FALSE(TopItem("Charts"));
    EXPECT_TRUE(TopItem("Renamed"));
}

TEST_F(ItemTreeWindowTest, AddOnTheItemListAsksForTheTypeFirst) {
    ASSERT_TRUE(m_frame);
    const std::size_t count = XmlDoc::Children(List(), "item").size();
    std::string caption;
    // Queued before the button is triggered, because the chooser blocks until it is closed.
    // ChooseType is left alone here, so the program's own window appears, and Escape cancels it.
    WhenShown([&caption](QWidget& window) {
        caption = window.windowTitle().toStdString();
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    Button("add")->trigger();
    EXPECT_EQ(caption, "Choose Item Type");
    EXPECT_EQ(XmlDoc::Children(List(), "item").size(), count) << "a cancelled choice adds nothing";
}

TEST_F(ItemTreeWindowTest, TagGroupDialogsAreOfferedTheProjectsTagTypesButNotParents) {
    const ItemDialogContext& context = m_window->WindowItemDialogs().Dialogs().Context();
    ASSERT_TRUE(context.UserTagTypes);
    // The context gives names only, so the groups are taken from the commands object below.
    const std::vector<std::string> offered = context.UserTagTypes();
    EXPECT_FALSE(offered.empty());
    CQVSdfCommands& commands = m_window->Program().Commands();
    // Tags and TagGroups run in parallel: the same index gives a type's name and its group.
    for (std::size_t index = 0; index < commands.Tags().size(); ++index) {
        const bool parentGroup = commands.TagGroups()[index] == 2 ||
                                 commands.TagGroups()[index] == 3 ||
                                 commands.TagGroups()[index] == 12;
        const bool listed =
            std::find(offered.begin(), offered.end(), commands.Tags()[index].Text) != offered.end();
        // Exactly one of the two must be true: a type of group 2, 3 or 12 has to be missing, and a
        // type of any other group has to be offered.
        EXPECT_NE(listed, parentGroup) << commands.Tags()[index].Text;
    }
}

// A tag group may select the site's enabled flag events, which builds add as tag types; a flag
// event named as a tag type of the project is that type, listed once.
TEST_F(ItemTreeWindowTest, TagGroupDialogsAreOfferedTheSitesFlagEventsToo) {
    // The sample may have no such value yet, so it is created first and then looked up again for
    // the items to be appended.
    if (!Site().Documents().FindValueNode("Flags.Flag Events"))
        Site().SetItem("Flags.Flag Events", "");
    XmlNode events = Site().Documents().FindValueNode("Flags.Flag Events");
    ASSERT_TRUE(events);
    // One enabled event, one disabled event and one that differs only in case from the project's
    // own Birth type.
    const std::pair<const char*, const char*> labelsAndEnabled[] = {
        {"Graduated", "1"}, {"Emigrated", "0"}, {"BIRTH", "1"}};
    for (const auto& [label, enabled] : labelsAndEnabled) {
        XmlNode item = XmlDoc::AppendElement(events, "item");
        XmlDoc::SetAttr(item, "t", "Flag Event");
        XmlDoc::AppendElement(item, "label", label);
        XmlDoc::AppendElement(item, "enabled", enabled);
    }
    const ItemDialogContext& context = m_window->WindowItemDialogs().Dialogs().Context();
    ASSERT_TRUE(context.UserTagTypes);
    // Asked after the items were added, so the list has to come from the document as it is now.
    const std::vector<std::string> offered = context.UserTagTypes();
    // Ignores case, so that "BIRTH" listed beside "Birth" would give 2 and fail the last check.
    const auto count = [&offered](const std::string& name) {
        return std::count_if(offered.begin(), offered.end(), [&name](const std::string& entry) {
            return QString::fromStdString(entry).compare(QString::fromStdString(name),
                                                         Qt::CaseInsensitive) == 0;
        });
    };
    EXPECT_EQ(count("Graduated"), 1);
    EXPECT_EQ(count("Emigrated"), 0) << "a disabled flag event is no tag type";
    EXPECT_EQ(count("Birth"), 1);
}

// Events lists (calendar, map and list-of-people events) leave out names, parents and history.
TEST_F(ItemTreeWindowTest, EventsListsAreOfferedTheProjectsEventTagTypesSorted) {
    const ItemDialogContext& context = m_window->WindowItemDialogs().Dialogs().Context();
    ASSERT_TRUE(context.EventTagTypes);
    const std::vector<std::string> offered = context.EventTagTypes();
    EXPECT_FALSE(offered.empty());
    CQVSdfCommands& commands = m_window->Program().Commands();
    for (std::size_t index = 0; index < commands.Tags().size(); ++index) {
        const int32_t group = commands.TagGroups()[index];
        // Two more groups, 1 and 8, are left out here than for the tag group dialogs.
        const bool left = group == 1 || group == 2 || group == 3 || group == 8 || group == 12;
        const bool listed =
            std::find(offered.begin(), offered.end(), commands.Tags()[index].Text) != offered.end();
        // As the two values must differ, a type wrongly left out fails here just like one wrongly
        // offered.
        EXPECT_NE(listed, left) << commands.Tags()[index].Text;
    }
    // The order ignores case. The comparison has to be a strict "less than", as is_sorted
    // requires; names that are equal apart from case may stand in either order.
    EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end(),
                               [](const std::string& a, const std::string& b) {
                                   return QString::fromStdString(a).compare(
                                              QString::fromStdString(b), Qt::CaseInsensitive) < 0;
                               }));
}

TEST_F(ItemTreeWindowTest, MapDialogsReadSiteValuesAndOpenPagesThroughTheWindow) {
    const ItemDialogContext& context = m_window->WindowItemDialogs().Dialogs().Context();
    ASSERT_TRUE(context.SiteValue);
    EXPECT_EQ(context.SiteValue("Site.Title"), Site().GetValue("Site.Title"));
    std::string opened;
    // Catches the page in a local, so nothing is opened outside the test.
    m_window->Help_Open = [&opened](const std::string& target) { opened = target; };
    ASSERT_TRUE(context.OpenPage);
    EXPECT_TRUE(context.OpenPage("/tmp/x/map-view.htm"));
    EXPECT_EQ(opened, "/tmp/x/map-view.htm");
    // Their pages stay in one private folder while the window lasts.
    ASSERT_TRUE(context.PageFolder);
    const std::filesystem::path folder = context.PageFolder();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // A second call must give the same folder and not make a new one.
    EXPECT_EQ(context.PageFolder(), folder);
}
