/*
 * Checks adding, editing and finding user items, with scripted dialogs in place of the program's.
 * The commands ask a factory for an item object by type and subtype, let its dialog steps work on
 * a copy, and store that copy only when they end with OK. The fixture supplies the sample site and
 * the factory, and the tests compare the serialised values and the changed flag to see whether a
 * command touched the document.
 */
#include "ui/model/CQVUserItemCommands.h"

#include "sitedef/XmlDoc.h"

#include "tests/ui_model/SampleSiteDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// An item whose steps before and in its dialog answer as the test says; the dialog may
// write into the working copy.
class ScriptedItem : public IUserItem {
public:
    ScriptedItem(int32_t preAdd, int32_t dialog, std::function<void(XmlNode)> edit)
        : m_preAdd(preAdd), m_dialog(dialog), m_edit(std::move(edit)) {}
    // The interface asks for these content methods, but the tests look only at the dialog steps,
    // so fixed answers will do.
    int32_t ContentType(XmlNode) override { return FreeHtml; }
    std::string GetContent(XmlNode, CScriptPage&) override { return {}; }
    std::string GetSubPageContent(XmlNode, CScriptPage&, const std::string&) override { return {}; }
    bool IgnoreEmptyContent() override { return false; }
    // The edit runs whatever the answer will be, so a cancelled dialog has still written into its
    // copy. An empty function is skipped, since calling one would throw.
    int32_t ShowDialog(XmlNode item) override {
        if (m_edit)
            m_edit(item);
        return m_dialog;
    }
    // In these tests 0 lets the add go on to the dialog, and DialogCancel stops it before that.
    int32_t PreAddDialog(XmlNode) override { return m_preAdd; }

private:
    int32_t m_preAdd, m_dialog;
    std::function<void(XmlNode)> m_edit;
};

class UserItemCommandsTest : public testing::Test {
protected:
    // Items whose dialogs answer dialog; a chart of a kind nobody knows has no object, as
    // with the program's own factory.
    CQVUserItemCommands Commands(int32_t preAdd, int32_t dialog,
                                 std::function<void(XmlNode)> edit = {}) {
        // The factory is called after this method has returned, so it captures the answers and the
        // edit by value.
        return CQVUserItemCommands(m_sample.Site, [=](const std::string& t, const std::string& st) {
            std::unique_ptr<IUserItem> item;
            // Types other than Chart get an object whatever their subtype. A Chart needs
            // "Descendant", so Chart with "Fan" leaves the pointer null.
            if (t != "Chart" || st == "Descendant")
                item = std::make_unique<ScriptedItem>(preAdd, dialog, edit);
            return item;
        });
    }
    XmlNode List() { return m_sample.Site.UserItemsElement(); }
    // Serialises the parent of the list, so that a change beside the list shows up in the
    // comparison as well.
    std::string Values() { return XmlDoc::OuterXml(XmlDoc::Parent(List())); }

    SampleSiteDocument m_sample;
};

} // namespace

TEST_F(UserItemCommandsTest, AddPutsTheNewItemLastInTheListOrPageGiven) {
    // The dialog sees where the item sits; the marker never reaches the file.
    std::string seenRoot;
    // Reads the marker while the dialog is open, the only time it can be seen, and adds a text to
    // prove that the dialog's own changes are stored.
    CQVUserItemCommands commands = Commands(0, IUserItem::DialogOK, [&seenRoot](XmlNode copy) {
        seenRoot = XmlDoc::ChildText(copy, "root-item");
        XmlDoc::AppendElement(copy, "text", "Hello");
    });
    // In order: the list, the type, the subtype, the title, the address and the image, as the
    // checks below read them back.
    const AddItemRequest request{"User Items.Items", "Link",         "Locked",
                                 "Register",         "master_index", "masterindex"};
    XmlNode home = m_sample.ItemTitled("Home");
    ASSERT_TRUE(home);

    struct Case {
        XmlNode container;
        const char* rootItem;
    };
    // The same request goes first into the list itself, where the marker reads "1", and then into
    // the Home page, where it reads "0".
    for (const Case& c : {Case{List(), "1"}, Case{home, "0"}}) {
        // Reset on each pass, so that the flag checked below was set by this add and not by the
        // one before.
        m_sample.Site.SetChanged(false);
        const CQVUserItemCommands::Outcome outcome = commands.Add(request, c.container);
        // Stops here on failure, because the checks below all read the stored node.
        ASSERT_TRUE(outcome.StoredOK());
        EXPECT_EQ(XmlDoc::Parent(outcome.Stored), c.container);
        EXPECT_EQ(XmlDoc::Children(c.container, "item").back(), outcome.Stored);
        EXPECT_EQ(XmlDoc::Attr(outcome.Stored, "t"), "Link");
        EXPECT_EQ(XmlDoc::Attr(outcome.Stored, "st"), "Locked");
        EXPECT_EQ(XmlDoc::ChildText(outcome.Stored, "title"), "Register");
        EXPECT_EQ(XmlDoc::ChildText(outcome.Stored, "url"), "master_index");
        EXPECT_EQ(XmlDoc::ChildText(outcome.Stored, "image"), "masterindex");
        EXPECT_EQ(seenRoot, c.rootItem);
        EXPECT_FALSE(XmlDoc::FirstChild(outcome.Stored, "root-item"));
        EXPECT_EQ(XmlDoc::ChildText(outcome.Stored, "text"), "Hello");
        EXPECT_TRUE(m_sample.Site.Changed());
        // The new item is found by its id like every other.
        EXPECT_EQ(commands.Items_Find("User Items.Items", XmlDoc::Attr(outcome.Stored, "id")),
                  outcome.Stored);
    }
}

TEST_F(UserItemCommandsTest, ACancelledAddOrEditLeavesTheDocumentAsItWas) {
    const std::string before = Values();
    // The first pair cancels before the dialog, which would have said OK; the second cancels in
    // the dialog itself.
    for (auto [preAdd, dialog] : {std::pair{IUserItem::DialogCancel, IUserItem::DialogOK},
                                  std::pair{0, IUserItem::DialogCancel}}) {
        CQVUserItemCommands commands = Commands(
            preAdd, dialog, [](XmlNode copy) { XmlDoc::AppendElement(copy, "title", "changed"); });
        EXPECT_FALSE(commands.Add({"User Items.Items", "Text", "", "", "", ""}, List()).StoredOK());
        // Edit is tried only with the pair whose dialog cancels. In the other pair the dialog
        // answers OK.
        if (preAdd == 0) {
            XmlNode text = XmlDoc::Children(m_sample.ItemTitled("Home"), "item").front();
            const CQVUserItemCommands::Outcome edit = commands.Edit(text);
            EXPECT_EQ(edit.Code, IUserItem::DialogCancel);
            // A cancelled edit still hands back the untouched item, so the code has to be read to
            // tell it from a completed one.
            EXPECT_EQ(edit.Stored, text);
        }
    }
    EXPECT_EQ(Values(), before);
    EXPECT_FALSE(m_sample.Site.Changed());
}

TEST_F(UserItemCommandsTest, AnEditReplacesTheStoredItemWhereItIs) {
    std::string seenRoot;
    CQVUserItemCommands commands = Commands(0, IUserItem::DialogOK, [&seenRoot](XmlNode copy) {
        seenRoot = XmlDoc::ChildText(copy, "root-item");
        XmlDoc::SetText(XmlDoc::FirstChild(copy, "title"), "Family Home");
    });
    XmlNode home = m_sample.ItemTitled("Home");
    // The id is noted before the edit, so that the child can be looked up afresh afterwards.
    const std::string textId = XmlDoc::Attr(XmlDoc::Children(home, "item").front(), "id");
    const CQVUserItemCommands::Outcome outcome = commands.Edit(home);
    ASSERT_TRUE(outcome.StoredOK());
    // The edit ends in the same node, so a reference held from before it stays usable.
    EXPECT_EQ(outcome.Stored, home);
    EXPECT_EQ(XmlDoc::ChildText(home, "title"), "Family Home");
    EXPECT_EQ(seenRoot, "1");
    EXPECT_FALSE(XmlDoc::FirstChild(home, "root-item"));
    // Its own items stay inside it.
    EXPECT_EQ(XmlDoc::Parent(commands.Items_Find("User Items.Items", textId)), home);
}

TEST_F(UserItemCommandsTest, AChartOfAnUnknownKindIsReportedAndTouchesNothing) {
    CQVUserItemCommands commands = Commands(0, IUserItem::DialogOK);
    XmlNode chart = m_sample.ItemTitled("Descendants of [P]");
    ASSERT_TRUE(chart);
    // Gives an existing chart a subtype for which the fixture's factory returns no object.
    XmlDoc::SetAttr(chart, "st", "Fan");
    // The flag and the snapshot are taken after the test's own change, so that they measure only
    // the two commands.
    m_sample.Site.SetChanged(false);
    const std::string before = Values();

    const CQVUserItemCommands::Outcome edit = commands.Edit(chart);
    ASSERT_TRUE(edit.Error);
    EXPECT_EQ(edit.Error->Number(), -1);
    // The description names type and subtype joined by a dot, which tells the reader which kind
    // was not known.
    EXPECT_NE(edit.Error->Description().find("Chart.Fan"), std::string::npos);
    EXPECT_FALSE(edit.StoredOK());
    const CQVUserItemCommands::Outcome add =
        commands.Add({"User Items.Items", "Chart", "Fan", "", "", ""}, List());
    ASSERT_TRUE(add.Error);
    // A failed add has no item to return.
    EXPECT_FALSE(add.Stored);
    EXPECT_EQ(Values(), before);
    EXPECT_FALSE(m_sample.Site.Changed());
}

TEST_F(UserItemCommandsTest, TheProgramsItemsCanBeAddedFromEveryMenuEntry) {
    // Until an item kind has its dialog, its dialog answers Cancel: nothing is stored and
    // nothing fails.
    CQVUserItemCommands commands(
        m_sample.Site, CQVUserItemCommands::EditingFactory(m_sample.Site, QV_SOURCE_DIR "/data"));
    const std::string before = Values();
    for (const AddMenuEntry& entry : CQVAddMenu::Entries()) {
        // The request is made from each menu entry as the program would make it, so an entry whose
        // type the factory does not know would show up here as an error.
        const CQVUserItemCommands::Outcome outcome =
            commands.Add(CQVAddMenu::Request(entry, m_sample.Site), List());
        // The text after the expectation is evaluated only when it fails, that is when there is an
        // error, so reading its description here is valid.
        EXPECT_FALSE(outcome.Error) << entry.Control << " " << outcome.Error->Description();
    }
    EXPECT_EQ(Values(), before);
}

TEST_F(UserItemCommandsTest, ItemsAreFoundByIdAndNewPageNamesAreFree) {
    CQVUserItemCommands commands = Commands(0, IUserItem::DialogOK);
    XmlNode text = XmlDoc::Children(m_sample.ItemTitled("Home"), "item").front();
    const std::string textId = XmlDoc::Attr(text, "id");
    EXPECT_EQ(commands.Items_Find("User Items.Items", textId), text);
    EXPECT_FALSE(commands.Items_Find("User Items.Items", "ui999"));
    // The id is compared as a whole, quotes and path signs included, so this text finds nothing
    // although it contains a real id.
    EXPECT_FALSE(commands.Items_Find("User Items.Items", textId + "']|//*[@id='" + textId));
    // The id exists, but the lookup is bound to the section named.
    EXPECT_FALSE(commands.Items_Find("UserItems", textId));
    const std::string name = commands.Items_ProposeName();
    EXPECT_EQ(name.substr(0, 2), "ui");
    // The prefix "ui" takes two characters, so at least two more must follow it.
    EXPECT_GE(name.size(), 4u);
    EXPECT_FALSE(m_sample.Site.UserItem_FindByUrl(name, ""));
}
