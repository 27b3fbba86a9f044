/*
 * Exercises the model behind the link dialog with item XML. A test loads an item through the
 * fixture, reads or edits the fields behind Frame() and Link(), calls OK or Cancel, and compares
 * the text from Saved(). Load stands for an item that was stored before, LoadNew for one just
 * created, and the two fill in different defaults for values the XML lacks. Expected texts are
 * compared whole, so the order of elements matters as much as their values. The last test checks
 * static text helpers of CItemDialogModel without the fixture.
 */
#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/pages/CLinkDialogModel.h"

#include <gtest/gtest.h>

namespace {

using Mode = CLinkDialogModel::Mode;

class LinkDialogModel : public DialogModelFixture<CLinkDialogModel> {
protected:
    // Set in the constructor so that the list exists before a test body loads an item. The image
    // cases depend on these three names: "HOME" finds "home", while "gone" is in no entry and has
    // to survive as it is.
    LinkDialogModel() {
        context.GraphicChoices = [] { return std::string("none||home||photos"); };
    }
};

TEST_F(LinkDialogModel, TypeAndPlaceChooseTheMode) {
    // The type match is exact, including case: "Link" gives Mode::Link but "link" falls to
    // Mode::Other. The place comes from root-item, and the Person Link row, which has none,
    // expects the same menu values as a nested item.
    const struct {
        const char* Item;
        Mode Expected;
        const char* Caption;
        const char* Help;
        const char* UrlLabel;
        bool Locked, Digits, FindPerson, Target, PageSection, Generations;
        const char* FirstMenu;
        const char* Menu;
    } cases[] = {
        {"<item t='Link'><root-item>1</root-item></item>", Mode::Link, "Edit Link", "links.htm",
         "&HRef:", false, false, false, true, false, false, "Top", "MenuBar"},
        {"<item t='Link' st='Locked'><root-item>0</root-item></item>", Mode::LockedLink,
         "Edit Link", "links.htm", "Filename:", true, false, false, false, true, false, "SubMenu",
         "SubMenu"},
        {"<item t='Person Link'/>", Mode::PersonLink, "Edit Person Link", "personlinks.htm",
         "&TMG ID:", false, true, true, false, true, false, "SubMenu", "SubMenu"},
        {"<item t='Pedigree Link'><root-item>1</root-item></item>", Mode::PedigreeLink,
         "Edit Pedigree Link", "pedigreelink.htm", "&TMG ID:", false, true, true, false, false,
         true, "Top", "MenuBar"},
        {"<item t='link'><root-item>1</root-item></item>", Mode::Other, "Edit User Link", "",
         "&HRef:", false, false, false, true, false, false, "Top", "MenuBar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        // LoadNew matters here, because only a new item gets a menu chosen for its place. The same
        // kind of XML passed to Load ends up with "None", as the next test shows.
        const CLinkDialogModel& link = LoadNew(c.Item);
        EXPECT_EQ(link.LinkMode(), c.Expected);
        EXPECT_EQ(link.Caption(), c.Caption);
        EXPECT_EQ(link.HelpPage(), c.Help);
        EXPECT_EQ(link.UrlLabel(), c.UrlLabel);
        EXPECT_EQ(link.UrlLocked(), c.Locked);
        EXPECT_EQ(link.ShowsLockedNote(), c.Locked);
        EXPECT_EQ(link.UrlDigitsOnly(), c.Digits);
        EXPECT_EQ(link.ShowsFindPerson(), c.FindPerson);
        EXPECT_EQ(link.ShowsTarget(), c.Target);
        EXPECT_EQ(link.ShowsPageSection(), c.PageSection);
        EXPECT_EQ(link.ShowsGenerations(), c.Generations);
        // The list must be filled exactly when the field is shown, so a mode that hides it may not
        // leave choices behind.
        EXPECT_EQ(link.GenerationsList().empty(), !c.Generations);
        EXPECT_EQ(link.MenuChoices().front(), c.FirstMenu);
        // The preset menu is not simply the first choice: a top-level link lists "Top" first but
        // starts with "MenuBar". For a nested one both are "SubMenu".
        EXPECT_EQ(link.Frame().Menu, c.Menu);
    }
}

TEST_F(LinkDialogModel, LoadsTheStoredValues) {
    const struct {
        const char* Name;
        const char* Item;
        const char* Menu;
        const char* Image;
        // The target is recognised in either letter case: the stored "_TOP" must give true.
        bool TargetTop;
        // Compared as text, not as a number. "5 " keeps its trailing blank, a missing value
        // becomes "3" for a pedigree link, and 7 is kept as loaded.
        const char* Generations;
    } cases[] = {
        // A stored item without a menu is in none, wherever it is.
        {"nested, no menu", "<item t='Link'><title>A</title><root-item>0</root-item></item>",
         "None", "none", false, ""},
        {"top, no menu", "<item t='Link'><title>A</title><root-item>1</root-item></item>", "None",
         "none", false, ""},
        {"menu and image in another case",
         "<item t='Link'><title>A</title><menu>sidebar, bottom</menu><image>HOME</image>"
         "<target>_TOP</target><root-item>1</root-item></item>",
         "SideBar, Bottom", "home", true, ""},
        // Values the lists do not offer are kept: a nested item's "MenuBar" too.
        {"menu not offered", "<item t='Link'><title>A</title><menu>Left</menu></item>", "Left",
         "none", false, ""},
        {"nested item in the menu bar",
         "<item t='Link'><title>A</title><menu>MenuBar</menu><root-item>0</root-item></item>",
         "MenuBar", "none", false, ""},
        // A graphic that is not there now is kept, not dropped.
        {"image not offered", "<item t='Link'><title>A</title><image>gone</image></item>", "None",
         "gone", false, ""},
        {"pedigree default", "<item t='Pedigree Link'><title>A</title></item>", "None", "none",
         false, "3"},
        {"pedigree five",
         "<item t='Pedigree Link'><title>A</title><generations>5 "
         "</generations></item>",
         "None", "none", false, "5 "},
        {"pedigree not offered",
         "<item t='Pedigree Link'><title>A</title><generations>7</generations></item>", "None",
         "none", false, "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const CLinkDialogModel& link = Load(c.Item);
        // A stored menu that matches a choice takes the spelling of the list, so "sidebar, bottom"
        // loads as "SideBar, Bottom". Without a match the stored text itself is expected.
        EXPECT_EQ(link.Frame().Menu, c.Menu);
        EXPECT_EQ(link.Frame().Image, c.Image);
        EXPECT_EQ(link.Link().TargetTop, c.TargetTop);
        EXPECT_EQ(link.Link().Generations, c.Generations);
    }
}

// An item without a title still loads what it has, so OK cannot lose its address.
TEST_F(LinkDialogModel, ItemWithoutTitleStillLoads) {
    CLinkDialogModel& link = Load("<item t='Link' st='Locked'><url>master_index</url>"
                                  "<enabled>0</enabled><description>a\nb</description>"
                                  "<root-item>1</root-item></item>");
    EXPECT_EQ(link.Frame().Url, "master_index");
    EXPECT_EQ(link.Frame().Menu, "None");
    EXPECT_FALSE(link.Frame().Enabled);
    // Loading turns the bare line feed of the XML into a CR LF pair, the form in which the field
    // holds its text.
    EXPECT_EQ(link.Link().Description, "a\r\nb");
    EXPECT_FALSE(link.CanOK());
    // The address was loaded despite the missing title, so filling in the title alone is enough to
    // allow OK.
    link.Frame().Title = "Master Index";
    EXPECT_TRUE(link.CanOK());
}

TEST_F(LinkDialogModel, OkNeedsTitleAndAddress) {
    CLinkDialogModel& link = Load("<item t='Person Link'><title>Ann</title><url>12</url></item>");
    EXPECT_TRUE(link.CanOK());
    // Blanks and tabs count as no value. Each pass spoils one field while the other is valid and
    // then restores it, so a failure points to a single field.
    for (const char* blank : {"", "   ", " \t "}) {
        SCOPED_TRACE(blank);
        link.Frame().Title = blank;
        EXPECT_FALSE(link.CanOK());
        link.Frame().Title = "Ann";
        link.Frame().Url = blank;
        EXPECT_FALSE(link.CanOK());
        link.Frame().Url = "12";
    }
    // OK while it may not be pressed writes nothing.
    const std::string before = Saved();
    link.Frame().Title = " ";
    link.OK();
    // A refused OK leaves the same return code as Cancel, so a caller reading only this code
    // treats both alike.
    EXPECT_EQ(link.ReturnCode(), CItemDialogModel::ReturnCancel);
    EXPECT_EQ(Saved(), before);
}

TEST_F(LinkDialogModel, OkWritesTheValuesInOrder) {
    // Nested through root-item 0, which is why a page section is among the values written below.
    // The unknown "keep" and the nested Text item are there to show that neither gets lost nor
    // moved.
    CLinkDialogModel& link =
        Load("<item t='Pedigree Link' id='ui7'><title>Old</title><item t='Text' id='ui8'/>"
             "<url>1</url><keep>x</keep><target>_top</target><root-item>0</root-item></item>");
    link.Frame().Title = "Pedigree of Ann";
    link.Frame().Url = "42";
    link.Frame().Menu = "SubMenu";
    link.Frame().Image = "photos";
    // The item has no "enabled" element, and the expected text has none either.
    link.Frame().Enabled = false;
    link.Link().PageSection.SetIndex(2);
    // The CR LF pair comes back from Saved() as "&#13;" followed by a line feed, because a raw
    // carriage return would not survive the next XML parse.
    link.Link().Description = "one\r\ntwo";
    link.Link().Generations = "5 ";
    // Order worked through: "url" is replaced where it stood, then menu, ps, image and description
    // line up behind it and ahead of "keep". "generations" comes after the stored "target", which
    // this mode does not show.
    link.OK();
    EXPECT_EQ(link.ReturnCode(), CItemDialogModel::ReturnOK);
    // Sub items and children the dialog does not know stay; "root-item" goes; a changed
    // value takes its stored one's place, a new one follows the value before it. A hidden
    // check box keeps what it loaded, and unticking "Enabled" of an item that has none
    // changes nothing.
    EXPECT_EQ(Saved(), "<item t=\"Pedigree Link\" id=\"ui7\"><title>Pedigree of Ann</title>"
                       "<item t=\"Text\" id=\"ui8\"/><url>42</url><menu>SubMenu</menu>"
                       "<ps>2</ps><image>photos</image>"
                       "<description>one&#13;\ntwo</description><keep>x</keep>"
                       "<target>_top</target><generations>5 </generations></item>");
}

TEST_F(LinkDialogModel, OkKeepsWhatTheUserDidNotChange) {
    const struct {
        const char* Name;
        const char* Item;
        // Spelled out apart from Item because the output uses double quotes and no longer has
        // root-item. Otherwise nothing may differ: "_TOP" loads as a ticked box yet must not be
        // rewritten in lower case, and ps 9 must not be pulled into range.
        const char* Expected;
    } cases[] = {
        {"plain link",
         "<item t='Link'><title>T</title><url>a.htm</url><menu>Top</menu><ps>1</ps>"
         "<image>home</image><enabled>1</enabled><root-item>1</root-item></item>",
         "<item t=\"Link\"><title>T</title><url>a.htm</url><menu>Top</menu><ps>1</ps>"
         "<image>home</image><enabled>1</enabled></item>"},
        {"values the lists do not offer",
         "<item t='Link'><title>T</title><url>u</url><ps>9</ps><image>gone</image>"
         "<target>_TOP</target></item>",
         "<item t=\"Link\"><title>T</title><url>u</url><ps>9</ps><image>gone</image>"
         "<target>_TOP</target></item>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CLinkDialogModel& link = Load(c.Item);
        link.OK();
        EXPECT_EQ(Saved(), c.Expected);
    }
    // A new nested link gets every value, its menu the one chosen for its place.
    CLinkDialogModel& link =
        LoadNew("<item t='Link' id='ui3'><title>New</title><url>x</url><root-item>0</root-item>"
                "</item>");
    // With nothing edited, the preset values are still written, unlike for a stored item, where
    // absent values stay absent. No description or target element appears.
    link.OK();
    EXPECT_EQ(Saved(), "<item t=\"Link\" id=\"ui3\"><title>New</title><url>x</url>"
                       "<menu>SubMenu</menu><ps>0</ps><image>none</image><enabled>1</enabled>"
                       "</item>");
}

TEST_F(LinkDialogModel, CancelLeavesTheItem) {
    const char* item = "<item t='Link'><title>T</title><url>u</url><root-item>1</root-item></item>";
    CLinkDialogModel& link = Load(item);
    // Taken after loading, since the literal above has single quotes and could not equal the
    // serialized text.
    const std::string before = Saved();
    link.Frame().Title = "Changed";
    link.Link().TargetTop = true;
    link.Cancel();
    EXPECT_EQ(link.ReturnCode(), CItemDialogModel::ReturnCancel);
    EXPECT_EQ(Saved(), before);
}

TEST_F(LinkDialogModel, FindPersonFillsTheId) {
    // Captured by reference, so one callback can report 0 first and a person's number later. An
    // answer of 0 means nobody was picked: FindPerson returns false and the stored "5" must stay.
    int32_t answer = 0;
    context.SearchByName = [&answer] { return answer; };
    CLinkDialogModel& link = Load("<item t='Person Link'><title>A</title><url>5</url></item>");
    EXPECT_FALSE(link.FindPerson());
    EXPECT_EQ(link.Frame().Url, "5");
    answer = 1234;
    EXPECT_TRUE(link.FindPerson());
    // The number replaces the whole address as plain decimal text.
    EXPECT_EQ(link.Frame().Url, "1234");
}

TEST(ItemDialogModel, TextHelpers) {
    EXPECT_EQ(CItemDialogModel::SplitChoices("3||4||5 "),
              (std::vector<std::string>{"3", "4", "5 "}));
    EXPECT_EQ(CItemDialogModel::SplitChoices(""), (std::vector<std::string>{""}));
    // Capitals become lower case, and the space and the exclamation mark are dropped.
    EXPECT_EQ(CItemDialogModel::FileNameOf("My Page!"), "mypage");
    // Only the bare line feed after "a" gains a carriage return. The pair after "b" is left alone,
    // so converting text twice does no harm.
    EXPECT_EQ(CItemDialogModel::CrLf("a\nb\r\nc"), "a\r\nb\r\nc");
}

} // namespace
