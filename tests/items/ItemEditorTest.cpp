/*
 * Checks how the user item editor adds and edits items in the site's XML. The editor gets an item
 * object from a factory, shows its dialog on a copy of the element, and puts the copy into the
 * tree when the dialog answers OK; on cancel or error the tree stays as it was. The copy carries a
 * "root-item" mark for the dialog, which must be gone from what is stored. The tests set the
 * answers of one fake item beforehand, then compare the XML and ask the site whether it counts as
 * changed.
 */
#include "tests/items/ItemTestSupport.h"

#include "items/CQVUserItemEditor.h"
#include "items/CQVUserItemFactory.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"

#include <gtest/gtest.h>

namespace {

// An item whose dialog answers as the test says and, like a real dialog, rewrites the element
// it is given before it answers.
class FakeDialogItem : public IUserItem {
public:
    // Zero lets an add go on to the dialog; DialogCancel ends it before the dialog is shown.
    int32_t PreAddAnswer = 0;
    int32_t DialogAnswer = DialogOK;
    bool Rewrites = true;
    int32_t Dialogs = 0;
    // The mark as the dialog saw it: "1" for an item directly in the list, "0" for one nested in
    // another item. It must be read during the call, as the stored element no longer has it.
    std::string SeenRootItem;

    int32_t ContentType(XmlNode) override { return FreeHtml; }
    std::string GetContent(XmlNode, CScriptPage&) override { return {}; }
    std::string GetSubPageContent(XmlNode, CScriptPage&, const std::string&) override { return {}; }
    bool IgnoreEmptyContent() override { return true; }
    int32_t PreAddDialog(XmlNode) override { return PreAddAnswer; }
    // Rewrites the copy before answering, whatever the answer is. A cancel therefore shows whether
    // the editor really worked on a copy, since changes to the stored element would remain
    // visible.
    int32_t ShowDialog(XmlNode item) override {
        ++Dialogs;
        SeenRootItem = XmlDoc::ChildText(item, "root-item");
        if (!Rewrites)
            return DialogAnswer;
        XmlDoc::Remove(XmlDoc::FirstChild(item, "title"));
        XmlDoc::AppendElement(item, "title", "Edited");
        return DialogAnswer;
    }
};

class ItemEditor : public ::testing::Test {
protected:
    void SetUp() override {
        // Gives the tests two items at the top, ui1 and ui3, and one nested in ui1, so that both
        // values of the root mark and the places of the items can be checked.
        values = XmlDoc::FromString("<values><s><n>User Items</n><p><n>Items</n>"
                                    "<item t='Text' id='ui1'><title>First</title>"
                                    "<item t='Heading' id='ui2'><title>Inner</title></item>"
                                    "</item>"
                                    "<item t='Text' id='ui3'><title>Last</title></item>"
                                    "</p></s></values>",
                                    "test");
        list = values.SelectFirst(XmlNode(), "/values/s/p");
    }
    CQVUserItemEditor Editor() {
        // Records type and subtype joined by a dot, so "Text." means an empty subtype. Charts go
        // to the real factory, because the unknown chart test needs its answer.
        return CQVUserItemEditor(site, [this](const std::string& t, const std::string& st) {
            types.push_back(t + "." + st);
            if (t == "Chart")
                return UserItems_New(t, st, UserItemServices{});
            return std::unique_ptr<IUserItem>(std::make_unique<ForwardingItem>(item));
        });
    }
    // Hands the calls on to the test's item, which outlives the editor's object.
    struct ForwardingItem : IUserItem {
        explicit ForwardingItem(FakeDialogItem& target) : Target(target) {}
        int32_t ContentType(XmlNode n) override { return Target.ContentType(n); }
        std::string GetContent(XmlNode, CScriptPage&) override { return {}; }
        std::string GetSubPageContent(XmlNode, CScriptPage&, const std::string&) override {
            return {};
        }
        bool IgnoreEmptyContent() override { return true; }
        int32_t PreAddDialog(XmlNode n) override { return Target.PreAddDialog(n); }
        int32_t ShowDialog(XmlNode n) override { return Target.ShowDialog(n); }
        // A reference, because the editor owns and destroys the object it is given, while the
        // counters and answers have to survive in the fixture.
        FakeDialogItem& Target;
    };
    std::string Items() const { return XmlDoc::OuterXml(list); }
    XmlNode Find(const std::string& id) const {
        return values.SelectFirst(XmlNode(), "//item[@id='" + id + "']");
    }

    // Must be declared before the site, which is constructed from it and destroyed first.
    CQVSiteDocuments documents;
    CQVDFile site{documents};
    XmlDoc values;
    XmlNode list;
    FakeDialogItem item;
    std::vector<std::string> types;
};

TEST_F(ItemEditor, EditOkPutsTheEditedCopyInPlace) {
    const struct {
        const char* Id;
        const char* RootItem;
    } cases[] = {{"ui3", "1"}, {"ui2", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        XmlNode stored = Find(c.Id);
        const CQVUserItemEditor::Result result = Editor().Edit(stored);
        EXPECT_EQ(result.Code, IUserItem::DialogOK);
        EXPECT_EQ(item.SeenRootItem, c.RootItem);
        EXPECT_EQ(XmlDoc::ChildText(Find(c.Id), "title"), "Edited");
        // The edited copy takes the place of the old element, so the result has to name the node
        // now found in the tree; the one looked up before the edit is out of date.
        EXPECT_TRUE(result.Stored == Find(c.Id));
    }
    EXPECT_EQ(types, (std::vector<std::string>{"Text.", "Heading."}));
    // The edited items keep their places.
    std::vector<std::string> order;
    for (XmlNode node : values.Select(XmlNode(), "//item"))
        order.push_back(XmlDoc::Attr(node, "id"));
    EXPECT_EQ(order, (std::vector<std::string>{"ui1", "ui2", "ui3"}));
    EXPECT_TRUE(site.Changed());
}

// Before this was fixed OK without a change marked the site file changed (the title's "*").
TEST_F(ItemEditor, EditOkWithoutAChangeLeavesTheFileUnchanged) {
    const std::string before = Items();
    // The dialog answers OK but leaves the copy alone. The root mark added by the editor must not
    // count as a change here.
    item.Rewrites = false;
    EXPECT_EQ(Editor().Edit(Find("ui1")).Code, IUserItem::DialogOK);
    EXPECT_EQ(Items(), before);
    EXPECT_FALSE(site.Changed());
}

TEST_F(ItemEditor, EditCancelKeepsTheStoredItem) {
    const std::string before = Items();
    item.DialogAnswer = IUserItem::DialogCancel;
    const CQVUserItemEditor::Result result = Editor().Edit(Find("ui1"));
    EXPECT_EQ(result.Code, IUserItem::DialogCancel);
    // The dialog was shown and did rewrite its copy, so the unchanged XML below comes from
    // discarding that copy, not from skipping the dialog.
    EXPECT_EQ(item.Dialogs, 1);
    EXPECT_EQ(Items(), before);
    EXPECT_FALSE(site.Changed());
}

TEST_F(ItemEditor, AddOkAppendsTheNewItem) {
    const CQVUserItemEditor::Result result =
        Editor().Add(list, "Link", "Locked", "", "master_index", "");
    ASSERT_EQ(result.Code, IUserItem::DialogOK);
    XmlNode added = XmlDoc::Children(list, "item").back();
    EXPECT_TRUE(added == result.Stored);
    EXPECT_EQ(XmlDoc::Attr(added, "t"), "Link");
    EXPECT_EQ(XmlDoc::Attr(added, "st"), "Locked");
    EXPECT_FALSE(XmlDoc::Attr(added, "id").empty());
    // Only the given values and what the dialog wrote: the root-item mark that the dialog left
    // does not reach the site file.
    std::vector<std::string> children;
    for (XmlNode child : XmlDoc::Children(added))
        children.push_back(XmlDoc::Name(child));
    // The url comes from the call and the title from the dialog, which appends it last. The empty
    // last argument leaves no element behind.
    EXPECT_EQ(children, (std::vector<std::string>{"url", "title"}));
    EXPECT_EQ(item.SeenRootItem, "1");
    EXPECT_TRUE(site.Changed());

    // Inside a custom page the new item is nested and has no subtype attribute.
    item.SeenRootItem.clear();
    const CQVUserItemEditor::Result nested = Editor().Add(Find("ui1"), "Text", "", "T", "", "");
    EXPECT_EQ(item.SeenRootItem, "0");
    EXPECT_TRUE(XmlDoc::Parent(nested.Stored) == Find("ui1"));
    // An empty subtype is left out instead of being stored as an empty attribute.
    EXPECT_FALSE(XmlDoc::HasAttr(nested.Stored, "st"));
}

TEST_F(ItemEditor, CancelledAddLeavesNoTrace) {
    const std::string before = Items();
    // The first case would accept the dialog, so its count of 0 shows that the earlier step alone
    // stopped the add. In the second the dialog runs once, and the element it rewrote must not
    // reach the list.
    const struct {
        const char* Name;
        int32_t PreAdd;
        int32_t Dialog;
        int32_t Dialogs;
    } cases[] = {
        {"pre-add step cancels", IUserItem::DialogCancel, IUserItem::DialogOK, 0},
        {"dialog cancelled", 0, IUserItem::DialogCancel, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        item.Dialogs = 0;
        item.PreAddAnswer = c.PreAdd;
        item.DialogAnswer = c.Dialog;
        const CQVUserItemEditor::Result result = Editor().Add(list, "Text", "", "T", "", "");
        EXPECT_EQ(result.Code, IUserItem::DialogCancel);
        EXPECT_FALSE(result.Stored);
        EXPECT_EQ(item.Dialogs, c.Dialogs);
        EXPECT_EQ(Items(), before);
    }
    EXPECT_FALSE(site.Changed());
}

// The window's dialog runner replaces the item object's own dialog, for adds and edits alike.
TEST_F(ItemEditor, DialogRunnerShowsTheDialog) {
    std::vector<std::string> seen;
    // Sees the same marked copy as an item's own dialog would: title and root mark are noted as
    // "Inner/0" for the nested item and "New/1" for the one added to the list.
    auto runner = [&seen](IUserItem&, XmlNode copy) {
        seen.push_back(XmlDoc::ChildText(copy, "title") + "/" +
                       XmlDoc::ChildText(copy, "root-item"));
        XmlDoc::AppendElement(copy, "url", "run.htm");
        return IUserItem::DialogOK;
    };
    CQVUserItemEditor editor(
        site,
        [this](const std::string&, const std::string&) {
            return std::unique_ptr<IUserItem>(std::make_unique<ForwardingItem>(item));
        },
        runner);
    editor.Edit(Find("ui2"));
    const CQVUserItemEditor::Result added = editor.Add(list, "Text", "", "New", "", "");
    EXPECT_EQ(seen, (std::vector<std::string>{"Inner/0", "New/1"}));
    // Zero shows that the runner is used in place of the item's dialog, not in addition to it.
    EXPECT_EQ(item.Dialogs, 0);
    EXPECT_EQ(XmlDoc::OuterXml(Find("ui2")),
              "<item t=\"Heading\" id=\"ui2\"><title>Inner</title><url>run.htm</url></item>");
    EXPECT_FALSE(XmlDoc::FirstChild(added.Stored, "root-item"));
}

// A chart of an unknown kind has no object: the edit stops with an error before any dialog.
TEST_F(ItemEditor, ChartOfUnknownKindStopsBeforeTheDialog) {
    // The chart is put into the tree directly, past the editor, so the site still counts as
    // unchanged, and the text taken next already includes it.
    XmlNode chart = XmlDoc::AppendElement(list, "item");
    XmlDoc::SetAttr(chart, "t", "Chart");
    XmlDoc::SetAttr(chart, "st", "Fan");
    const std::string before = Items();
    try {
        Editor().Edit(chart);
        ADD_FAILURE() << "no error";
    } catch (const QVError& error) {
        EXPECT_EQ(error.Description(), "Unrecognized type: Chart.Fan");
    }
    // An add fails in the same way for a chart without a subtype, and it must not leave a
    // half-made element in the list.
    EXPECT_THROW(Editor().Add(list, "Chart", "", "", "", ""), QVError);
    EXPECT_EQ(Items(), before);
    EXPECT_FALSE(site.Changed());
}

} // namespace
