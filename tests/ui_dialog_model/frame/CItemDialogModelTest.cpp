#include "tests/ui_dialog_model/LinkItemFixture.h"

#include "ui/dialogs/frame/CItemDialogModel.h"

#include "sitedef/XmlDoc.h"

#include <gtest/gtest.h>

namespace {

// A page item dialog as the chart and index dialogs are: item class, file name, menu, a list,
// a check box the build reads as ticked only for "1" (new items start ticked), a kind the
// dialog may change, and page parts.
class PageItemModel : public CItemDialogModel {
public:
    explicit PageItemModel(const ItemDialogContext& context) : CItemDialogModel(context) {}
    std::string Caption() const override { return "Edit Page"; }
    std::string HelpPage() const override { return "page.htm"; }

    std::string Legend = "Bottom";
    bool Collapsed = true;
    std::string Kind;

protected:
    bool HasItemClass() const override { return true; }
    bool ProposesFileName() const override { return true; }
    bool HasPageProperties() const override { return true; }
    void LoadItem(XmlNode item) override {
        Frame().Title = Text(item, "title");
        Frame().ItemClass = Text(item, "item-class", PageItemClass);
        Frame().Url = Text(item, "url");
        LoadMenu(item);
        Legend =
            ChoiceValue(SplitChoices("None||Top||Bottom"), Stored(item, "legend", Legend, "None"));
        Collapsed = StoredCheck(item, "collapsed", Collapsed);
        Kind = item.Attribute("st").value_or("");
    }
    void SaveItem(XmlNode item) const override {
        item.SetAttribute("st", Kind);
        AddElement(item, "title", Frame().Title);
        AddElement(item, "item-class", Frame().ItemClass);
        AddElement(item, "url", Frame().Url);
        AddElement(item, "menu", Frame().Menu);
        AddElement(item, "legend", Legend);
        if (Collapsed)
            AddElement(item, "collapsed", "1");
        PageProperties().Save(item);
    }
};

class ItemDialogFrame : public ::testing::Test {
protected:
    ItemDialogFrame() {
        context.ProposeName = [] { return std::string("ui07"); };
    }
    PageItemModel& Load(XmlDoc loaded) {
        document = std::move(loaded);
        model = std::make_unique<PageItemModel>(context);
        model->SetItem(LinkItem(document));
        return *model;
    }
    std::string Saved() const { return XmlDoc::OuterXml(LinkItem(document)); }

    ItemDialogContext context;
    XmlDoc document;
    std::unique_ptr<PageItemModel> model;
};

// A stored item as an older file holds it: values in another order, a list text in another
// letter case, a page part of blanks, values the dialog does not know, settings it lacks.
constexpr const char* StoredItem =
    "<item t=\"X\" st=\"a\" id=\"ui4\"><url>page</url><unknown>u</unknown><title>T</title>"
    "<menu>MenuBar</menu><legend>top</legend><footer> </footer><item t=\"Text\"/></item>";

// Before this was fixed OK rewrote every value the dialog shows, so that an unchanged chart
// gained settings the build had assumed otherwise and its page changed.
TEST_F(ItemDialogFrame, OkWithoutAChangeLeavesAStoredItemByteForByte) {
    // Nested: "MenuBar" is not among the nested menu choices and stays.
    PageItemModel& page = Load(LinkItemDocument(
        std::string(StoredItem)
            .insert(std::string(StoredItem).size() - 7, "<root-item>0</root-item>")));
    EXPECT_FALSE(page.IsNew());
    EXPECT_EQ(page.Frame().Menu, "MenuBar");
    EXPECT_EQ(page.Legend, "Top");
    // A setting the item lacks shows what the build assumes, not the new item's start.
    EXPECT_FALSE(page.Collapsed);
    page.OK();
    EXPECT_EQ(page.ReturnCode(), CItemDialogModel::ReturnOK);
    EXPECT_EQ(Saved(), StoredItem);
}

TEST_F(ItemDialogFrame, OkWritesOnlyTheChangedValuesInTheirPlaces) {
    PageItemModel& page = Load(LinkItemDocument(StoredItem));
    page.Frame().Title = "New";
    page.Collapsed = true;
    page.Kind = "b";
    page.PageProperties().SelectRow(0);
    page.PageProperties().StorePart("About");
    page.OK();
    // The title where it was; a value the item lacked after the one the dialog writes
    // before it; the unchanged page part of blanks as it was.
    EXPECT_EQ(Saved(), "<item t=\"X\" st=\"b\" id=\"ui4\"><url>page</url><unknown>u</unknown>"
                       "<title>New</title><menu>MenuBar</menu><legend>top</legend>"
                       "<collapsed>1</collapsed><description>About</description>"
                       "<footer> </footer><item t=\"Text\"/></item>");

    // A value the dialog no longer writes goes; one changed back is left alone.
    PageItemModel& again = Load(LinkItemDocument(Saved()));
    again.Collapsed = false;
    again.Legend = "Bottom";
    again.Legend = "Top";
    again.OK();
    EXPECT_EQ(Saved(), "<item t=\"X\" st=\"b\" id=\"ui4\"><url>page</url><unknown>u</unknown>"
                       "<title>New</title><menu>MenuBar</menu><legend>top</legend>"
                       "<description>About</description><footer> </footer>"
                       "<item t=\"Text\"/></item>");
}

TEST_F(ItemDialogFrame, ValuesAnItemLacksGoBeforeItsSubItems) {
    PageItemModel& page = Load(LinkItemDocument("<item t='X'><item t='Text'/></item>"));
    EXPECT_EQ(page.Frame().Menu, "None");
    page.Frame().Title = "T";
    page.OK();
    // The file name the dialog proposed is written too.
    EXPECT_EQ(Saved(), "<item t=\"X\"><title>T</title><url>ui07</url><item t=\"Text\"/></item>");
}

// The window hands a new item over as the root element of its own working document.
TEST_F(ItemDialogFrame, NewItemGetsEveryValueItShows) {
    PageItemModel& page =
        Load(NewItemDocument("<item t='X' id='ui9'><root-item>1</root-item></item>"));
    EXPECT_TRUE(page.IsNew());
    EXPECT_EQ(page.Frame().Menu, "MenuBar");
    EXPECT_EQ(page.Frame().Url, "ui07");
    EXPECT_TRUE(page.Collapsed);
    EXPECT_EQ(page.Missing(), "Enter a title.");
    page.OK();
    EXPECT_EQ(page.ReturnCode(), CItemDialogModel::ReturnCancel);
    page.Frame().Title = "T";
    ASSERT_EQ(page.Missing(), "");
    page.OK();
    EXPECT_EQ(Saved(), "<item t=\"X\" id=\"ui9\" st=\"\"><title>T</title>"
                       "<item-class>Page Item</item-class><url>ui07</url><menu>MenuBar</menu>"
                       "<legend>Bottom</legend><collapsed>1</collapsed></item>");
}

TEST_F(ItemDialogFrame, SaysWhatKeepsOkDisabled) {
    PageItemModel& page = Load(LinkItemDocument("<item t='X'><title>T</title></item>"));
    page.Frame().Url = " ";
    EXPECT_EQ(page.Missing(), "Enter a file name for the page.");
    page.Frame().ItemClass = "Content Item";
    EXPECT_TRUE(page.CanOK());
    page.Frame().Title = "  ";
    EXPECT_EQ(page.Missing(), "Enter a title.");
    EXPECT_FALSE(page.CanOK());
}

TEST_F(ItemDialogFrame, NestedMarker) {
    for (const auto& [xml, nested, menu] :
         {std::tuple{"<item/>", true, "None"},
          std::tuple{"<item><root-item>0</root-item></item>", true, "None"},
          std::tuple{"<item><root-item>1</root-item></item>", false, "MenuBar"}}) {
        SCOPED_TRACE(xml);
        const PageItemModel& page = Load(NewItemDocument(xml));
        EXPECT_EQ(page.Nested(), nested);
        EXPECT_EQ(page.Frame().Menu, menu);
    }
}

} // namespace
