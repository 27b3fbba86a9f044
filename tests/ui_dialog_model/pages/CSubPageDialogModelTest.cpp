/*
 * Tests the model of the custom page dialog: what it shows after loading an item and what OK
 * writes back. Besides the fields of Frame() and Page(), it covers PageProperties(), a list of
 * page parts in which a row is selected first and its text stored afterwards. New pages take
 * defaults by their place, while stored pages take the values that their writers assume. Several
 * cases show that the displayed value may differ from the stored one without OK changing the item.
 */
#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/pages/CSubPageDialogModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SubPageDialogModel : public DialogModelFixture<CSubPageDialogModel> {
protected:
    SubPageDialogModel() {
        context.GraphicChoices = [] { return std::string("none||home||photos"); };
        // A fixed proposal makes the file name of a new page predictable: "ui07" turns up in the
        // loading cases and again in the saved XML.
        context.ProposeName = [] { return std::string("ui07"); };
    }
};

TEST_F(SubPageDialogModel, LoadsTheStoredValues) {
    const struct {
        const char* Name;
        const char* Item;
        const char* Url;
        const char* Menu;
        const char* Image;
        const char* PageSet;
        // Expected from ShowsPageSection(), which is true for a nested page only. An item without
        // root-item counts as nested, as the "no page set" case shows.
        bool Nested;
        bool Enabled;
        // The part selected right after loading. The page that stores a footer opens on "Footer";
        // those that store no part text open on "Description".
        const char* SelectedPart;
    } cases[] = {
        {"new top-level page", "<item t='SubPage' id='ui7'><root-item>1</root-item></item>", "ui07",
         "MenuBar", "none", "User Pages", false, true, "Description"},
        {"new nested page", "<item t='SubPage' id='ui7'><root-item>0</root-item></item>", "ui07",
         "None", "none", "User Pages", true, true, "Description"},
        {"stored page",
         "<item t='SubPage'><title>T</title><url>family</url><menu>sidebar</menu>"
         "<image>HOME</image><enabled>0</enabled><page-set>custom 1</page-set>"
         "<footer>f</footer><root-item>1</root-item></item>",
         "family", "SideBar", "home", "Custom 1", false, false, "Footer"},
        // What the page writers assume for a stored page that does not say: off, in no menu,
        // in the custom page writer's default page set.
        {"no page set", "<item t='SubPage'><title>T</title><url>a</url></item>", "a", "None",
         "none", "List Pages", true, false, "Description"},
        // Values the lists do not offer are kept as stored.
        {"values not offered",
         "<item t='SubPage'><title>T</title><url>a</url><menu>Top</menu><image>gone</image>"
         "<page-set>Custom 9</page-set></item>",
         "a", "Top", "gone", "Custom 9", true, false, "Description"},
        {"main page", "<item t='SubPage' st='Main Page'><title>Home</title><url>home</url></item>",
         "index", "None", "none", "List Pages", true, false, "Description"},
        // An item without a title still loads what it has.
        {"no title",
         "<item t='SubPage'><url>kept</url><page-set>Chart Pages</page-set><enabled>0</enabled>"
         "<root-item>1</root-item></item>",
         "kept", "None", "none", "Chart Pages", false, false, "Description"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A name beginning with "new" selects LoadNew, so the names in the table decide which
        // defaults apply: a new page is enabled and in "User Pages", a stored one without these
        // values is off and in "List Pages".
        const CSubPageDialogModel& page =
            std::string(c.Name).starts_with("new") ? LoadNew(c.Item) : Load(c.Item);
        EXPECT_EQ(page.Caption(), "Edit Custom Page");
        EXPECT_EQ(page.HelpPage(), "custompages.htm");
        // The main page shows "index" whatever its item holds, here "home". For other stored pages
        // the address is expected as it stands in the XML.
        EXPECT_EQ(page.Frame().Url, c.Url);
        EXPECT_EQ(page.Frame().Menu, c.Menu);
        EXPECT_EQ(page.Frame().Image, c.Image);
        EXPECT_EQ(page.Page().PageSet, c.PageSet);
        EXPECT_EQ(page.ShowsPageSection(), c.Nested);
        EXPECT_EQ(page.Frame().Enabled, c.Enabled);
        EXPECT_EQ(page.PageProperties().SelectedName(), c.SelectedPart);
        // The page-part list has no "Main Content": the dialog has its own box for it.
        EXPECT_EQ(page.PageProperties().Rows().size(), 6u);
    }
}

TEST_F(SubPageDialogModel, OkNeedsTitleAndFileName) {
    CSubPageDialogModel& page = Load("<item t='SubPage'><root-item>1</root-item></item>");
    EXPECT_FALSE(page.CanOK());
    page.Frame().Title = "  ";
    EXPECT_FALSE(page.CanOK());
    page.Frame().Title = "News";
    // The item has no url, yet a title alone is enough, so loading must already have supplied a
    // usable file name.
    EXPECT_TRUE(page.CanOK());
    page.Frame().Url = " ";
    // A blank file name blocks OK again although the title is still valid.
    EXPECT_FALSE(page.CanOK());
}

TEST_F(SubPageDialogModel, OkWritesChangedValuesInPlaceAndNewOnesBeforeNestedItems) {
    // Nested, so its page section is written too. The Text item right after the title shows where
    // new values go: url, menu, image, page-set and ps all land between the two.
    CSubPageDialogModel& page =
        Load("<item t='SubPage' id='ui2'><title>Old</title><item t='Text' id='ui3'/>"
             "<contents>x</contents><keep>k</keep><header>h</header>"
             "<root-item>0</root-item></item>");
    page.Frame().Title = "Family";
    page.Frame().Url = "family";
    page.Frame().Menu = "SubMenu";
    page.Frame().Image = "photos";
    page.Frame().Enabled = false;
    page.Page().PageSet = "Custom 2";
    page.Page().PageSection.SetIndex(1);
    page.Page().Contents = "one\r\ntwo";
    // StorePart works on the selected row, so each call needs its SelectRow first. Row 0 is the
    // description and row 2 the header, as the saved text shows.
    page.PageProperties().SelectRow(0);
    // Outer blanks are trimmed before saving, which leaves "About". The new element follows
    // "contents", not the title.
    page.PageProperties().StorePart(" About ");
    page.PageProperties().SelectRow(2);
    // Text of blanks only counts as no text, so the stored header "h" is removed instead of being
    // saved as blanks.
    page.PageProperties().StorePart("   ");
    page.OK();
    EXPECT_EQ(page.ReturnCode(), CItemDialogModel::ReturnOK);
    // A page without "enabled" is off: unticking changes nothing. The header of blanks goes.
    EXPECT_EQ(Saved(), "<item t=\"SubPage\" id=\"ui2\"><title>Family</title><url>family</url>"
                       "<menu>SubMenu</menu><image>photos</image><page-set>Custom 2</page-set>"
                       "<ps>1</ps><item t=\"Text\" id=\"ui3\"/><contents>one&#13;\ntwo</contents>"
                       "<description>About</description><keep>k</keep></item>");
}

TEST_F(SubPageDialogModel, OkOfAnUnchangedItem) {
    const struct {
        const char* Name;
        const char* Item;
        // A null pointer marks the new page, which cannot follow the common path because OK is
        // refused until it has a title.
        const char* Expected;
    } cases[] = {
        {"new top-level page", "<item t='SubPage' id='ui5'><root-item>1</root-item></item>",
         nullptr},
        {"top-level page keeps its stray ps",
         "<item t='SubPage'><title>T</title><url>t</url><ps>2</ps><root-item>1</root-item></item>",
         "<item t=\"SubPage\"><title>T</title><url>t</url><ps>2</ps></item>"},
        {"nested page with values not offered",
         "<item t='SubPage'><title>T</title><url>t</url><image>gone</image><ps>7</ps>"
         "<page-set>Custom 9</page-set></item>",
         "<item t=\"SubPage\"><title>T</title><url>t</url><image>gone</image><ps>7</ps>"
         "<page-set>Custom 9</page-set></item>"},
        {"main page",
         "<item t='SubPage' st='Main Page'><title>Home</title><url>x</url>"
         "<root-item>1</root-item></item>",
         "<item t=\"SubPage\" st=\"Main Page\"><title>Home</title><url>x</url></item>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The same null test picks the loader, so a stored page always needs an expected text
        // here.
        CSubPageDialogModel& page = c.Expected ? Load(c.Item) : LoadNew(c.Item);
        if (!c.Expected) {
            // A new page cannot be saved without a title.
            page.OK();
            EXPECT_EQ(page.ReturnCode(), CItemDialogModel::ReturnCancel);
            page.Frame().Title = "New";
            // A refused OK does not use up the model: the same object accepts the title and saves
            // on the second try. The page is top-level, so its saved values include no ps.
            page.OK();
            EXPECT_EQ(Saved(), "<item t=\"SubPage\" id=\"ui5\"><title>New</title><url>ui07</url>"
                               "<menu>MenuBar</menu><image>none</image><enabled>1</enabled>"
                               "<page-set>User Pages</page-set><contents/></item>");
            continue;
        }
        page.OK();
        // The main page keeps its stored "x" although the dialog shows "index" for such a page.
        // Writing the displayed name back would change an item nobody edited.
        EXPECT_EQ(Saved(), c.Expected);
    }
}

TEST_F(SubPageDialogModel, CancelLeavesTheItem) {
    CSubPageDialogModel& page =
        Load("<item t='SubPage'><title>T</title><url>u</url><root-item>1</root-item></item>");
    const std::string before = Saved();
    page.Frame().Title = "Changed";
    // A value from Page() is changed along with one from Frame(), so neither group may reach the
    // item before OK.
    page.Page().Contents = "new";
    page.Cancel();
    EXPECT_EQ(page.ReturnCode(), CItemDialogModel::ReturnCancel);
    EXPECT_EQ(Saved(), before);
}

TEST_F(SubPageDialogModel, PagePartEditContext) {
    CSubPageDialogModel& page = Load("<item t='SubPage'><title>T</title><url>u</url></item>");
    // No part has text, so row 0 is still selected from loading. The answer depends on the
    // selected row, which is why it is asked again after moving to row 1.
    EXPECT_EQ(page.PagePartEditContext(), "TS");
    page.PageProperties().SelectRow(1);
    EXPECT_EQ(page.PagePartEditContext(), "");
}

} // namespace
