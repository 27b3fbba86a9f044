/*
 * Checks what CItemDialogModel does for its subclasses, using a small page item dialog.
 * PageItemModel supplies the hooks: SetItem reaches LoadItem, which fills the frame, and OK
 * reaches SaveItem, which writes the frame and the page parts back. The tests edit the frame
 * between these two calls and compare the resulting XML.
 */
#include "ui/dialogs/model/CItemDialogModel.h"

#include "sitedef/XmlDoc.h"

#include <gtest/gtest.h>

namespace {

// A page item dialog as the chart and index dialogs are: item class, file name, page parts.
class PageItemModel : public CItemDialogModel {
public:
    explicit PageItemModel(const ItemDialogContext& context) : CItemDialogModel(context) {}
    std::string Caption() const override { return "Edit Page"; }
    std::string HelpPage() const override { return "page.htm"; }

protected:
    bool HasItemClass() const override { return true; }
    bool ProposesFileName() const override { return true; }
    bool HasPageProperties() const override { return true; }
    void LoadItem(XmlNode item) override {
        Frame().Title = Text(item, "title");
        // The third argument is the value for a missing element; the test's item has no item-class
        // and is saved as Page Item.
        Frame().ItemClass = Text(item, "item-class", PageItemClass);
        // This leaves the name empty for an item without a url, so the name from ProposeName can
        // only be filled in after LoadItem.
        Frame().Url = Text(item, "url");
        LoadMenu(item, "");
    }
    // Matches the elements SaveItem adds itself. The page parts are left to PageProperties, and an
    // element named by neither, such as "unknown" in the test, stays in the item.
    std::vector<std::string> OwnElements() const override {
        return {"title", "item-class", "url", "menu"};
    }
    void SaveItem(XmlNode item) const override {
        AddElement(item, "title", Frame().Title);
        AddElement(item, "item-class", Frame().ItemClass);
        AddElement(item, "url", Frame().Url);
        AddElement(item, "menu", Frame().Menu);
        // Called last, which puts description and footer after the menu.
        PageProperties().Save(item);
    }
};

TEST(ItemDialogFrame, PageItemLoadsChecksAndSaves) {
    ItemDialogContext context;
    context.ProposeName = [] { return std::string("ui07"); };
    XmlDoc document =
        XmlDoc::FromString("<item t='X'><title>T</title><unknown>u</unknown><footer>f</footer>"
                           "<root-item>1</root-item></item>",
                           "test");
    PageItemModel model(context);
    model.SetItem(document.Root());
    EXPECT_FALSE(model.Nested());
    EXPECT_EQ(model.Frame().Menu, "MenuBar");
    EXPECT_EQ(model.Frame().Url, "ui07");
    // Footer is the one page part this item stores, and it is the part selected on loading.
    EXPECT_EQ(model.PageProperties().SelectedName(), "Footer");
    EXPECT_TRUE(model.CanOK());

    // A page item needs its file name; a content item does not.
    model.Frame().Url = "  ";
    EXPECT_FALSE(model.CanOK());
    model.Frame().ItemClass = "Content Item";
    EXPECT_TRUE(model.CanOK());
    model.Frame().ItemClass = CItemDialogModel::PageItemClass;
    model.Frame().Url = "mypage";
    // StorePart writes to the selected row, so the row is chosen first. Row 0 is saved as the
    // description.
    model.PageProperties().SelectRow(0);
    model.PageProperties().StorePart("About");
    model.OK();
    EXPECT_EQ(model.ReturnCode(), CItemDialogModel::ReturnOK);
    // root-item is gone after saving: it tells the dialog how the item is placed and is not kept
    // as a value.
    EXPECT_EQ(XmlDoc::OuterXml(document.Root()),
              "<item t=\"X\"><unknown>u</unknown><title>T</title><item-class>Page Item"
              "</item-class><url>mypage</url><menu>MenuBar</menu>"
              "<description>About</description><footer>f</footer></item>");
}

TEST(ItemDialogFrame, NestedMarker) {
    // ProposeName is not set here and no item has a url, so loading has to cope without a
    // proposal.
    ItemDialogContext context;
    // A missing marker counts like 0. None of the items stores a menu, so the menu seen is the
    // default that follows from nesting.
    for (const auto& [xml, nested, menu] :
         {std::tuple{"<item/>", true, "None"},
          std::tuple{"<item><root-item>0</root-item></item>", true, "None"},
          std::tuple{"<item><root-item>1</root-item></item>", false, "MenuBar"}}) {
        SCOPED_TRACE(xml);
        XmlDoc document = XmlDoc::FromString(xml, "test");
        PageItemModel model(context);
        model.SetItem(document.Root());
        EXPECT_EQ(model.Nested(), nested);
        EXPECT_EQ(model.Frame().Menu, menu);
    }
}

} // namespace
