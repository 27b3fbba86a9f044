/*
 * Drives the relationship chart dialog's model without a window: an item is loaded from XML text,
 * the dialog's state is edited directly, and the item's XML is compared after OK or Cancel. The
 * fixture supplies the callbacks the dialog asks for format lists, a proposed file name and a
 * person search, so each result depends only on the test. A new item gets start values, while a
 * stored one shows what it holds and keeps its own wording for whatever the user leaves alone.
 * Edits reach the item only through OK.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"

#include "ui/dialogs/charts/CChartRelationshipDialogModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class RelationshipDialogModel : public ::testing::Test {
protected:
    // The callbacks are in place before Load builds a model. The list texts separate their choices
    // with "||", and the empty choice in the graphics list is part of the data.
    RelationshipDialogModel() {
        context.GraphicChoices = [] { return std::string("none||home"); };
        context.DateFormats = [] { return std::string("d Mmm yyyy||Aaaa d Mmm yyy"); };
        context.ProposeName = [] { return std::string("ui03"); };
        // Captures the fixture rather than a value, so a test can change found between two
        // searches on the same model.
        context.SearchByName = [this] { return found; };
    }
    // Builds a fresh document and model on every call. The reference returned by an earlier Load
    // dies with the model it pointed to, so finish with one chart before loading the next.
    CChartRelationshipDialogModel& Load(const std::string& children, bool isNew = false) {
        const std::string item =
            "<item t='Chart' st='Relationship' id='r1'>" + children + "</item>";
        document = isNew ? NewItemDocument(item) : LinkItemDocument(item);
        model = std::make_unique<CChartRelationshipDialogModel>(context);
        model->SetItem(LinkItem(document));
        return *model;
    }
    // Gives only the children of the item, without its own tag, so expected texts start at the
    // first child element.
    std::string Saved() const { return XmlDoc::InnerXml(LinkItem(document)); }

    // The id the next person search answers; 0 stands for a search that found nobody.
    int32_t found = 0;
    ItemDialogContext context;
    XmlDoc document;
    // Declared after the context and the document so that it is destroyed before them.
    std::unique_ptr<CChartRelationshipDialogModel> model;
};

TEST_F(RelationshipDialogModel, NewItemShowsStartValuesAndWritesThemInOrder) {
    CChartRelationshipDialogModel& chart = Load("<root-item>1</root-item>", true);
    EXPECT_EQ(chart.Caption(), "Edit Relationship Chart");
    EXPECT_EQ(chart.HelpPage(), "chartrel.htm");
    EXPECT_EQ(chart.Frame().Menu, "MenuBar");
    EXPECT_EQ(chart.Frame().Url, "ui03");
    EXPECT_EQ(chart.Chart().Align, "Center");
    // The start format is the second one offered, so the dialog does not simply take the first
    // entry of the list.
    EXPECT_EQ(chart.Chart().DateFormat, "Aaaa d Mmm yyy");
    EXPECT_FALSE(chart.CanOK());
    chart.Frame().Title = "Cousins";
    // With 12 as the answer, FindPerson(true) fills person 1, which is saved as p1. The following
    // search answers 0, so FindPerson(false) reports failure and person 2 stays unset, which keeps
    // OK disabled until "7" is entered.
    found = 12;
    EXPECT_TRUE(chart.FindPerson(true));
    found = 0;
    EXPECT_FALSE(chart.FindPerson(false));
    EXPECT_FALSE(chart.CanOK());
    chart.Chart().Person2 = "7";
    EXPECT_TRUE(chart.CanOK());
    // A page part of blanks only counts as empty: the saved text below has no description element.
    chart.PageProperties().StorePart("   ");
    chart.OK();
    EXPECT_EQ(Saved(),
              "<title>Cousins</title><enabled>1</enabled><item-class>Page Item</item-class>"
              "<url>ui03</url><menu>MenuBar</menu><show-title>1</show-title>"
              "<image>none</image><align>Center</align><clear>Both</clear>"
              "<pecl>1</pecl><p1>12</p1><p2>7</p2>"
              "<name-option>Name (Middle Initials)</name-option>"
              "<box-lifespan-option>Lifespan on second line</box-lifespan-option>"
              "<box-lifespan-format>bbb date, ddd date</box-lifespan-format>"
              "<box-date-format>Aaaa d Mmm yyy</box-date-format>"
              "<box-width>200</box-width><box-height>35</box-height>"
              "<legend-position>Bottom</legend-position>"
              "<include-spouses>1</include-spouses>");
}

// The page parts follow the chart options, in a new item and where one is added to a stored
// item.
TEST_F(RelationshipDialogModel, PagePartsComeAfterTheChartOptions) {
    // The new item writes all its chart options at OK, so the description must land behind the
    // last of them, include-spouses.
    CChartRelationshipDialogModel& added = Load("<root-item>1</root-item>", true);
    added.Frame().Title = "Cousins";
    added.Chart().Person1 = "1";
    added.Chart().Person2 = "2";
    added.PageProperties().StorePart("Intro");
    added.OK();
    EXPECT_TRUE(
        Saved().ends_with("<include-spouses>1</include-spouses><description>Intro</description>"))
        << Saved();

    // Here include-spouses is already in the item and the description is not, so OK has to find
    // the right place for an element it inserts.
    CChartRelationshipDialogModel& stored =
        Load("<title>T</title><url>p</url><pecl>1</pecl><p1>1</p1><p2>2</p2>"
             "<box-width>200</box-width><box-height>35</box-height>"
             "<include-spouses>1</include-spouses>");
    stored.PageProperties().StorePart("Intro");
    stored.OK();
    EXPECT_TRUE(
        Saved().ends_with("<include-spouses>1</include-spouses><description>Intro</description>"))
        << Saved();
}

// Missing gives the text that tells the user what blocks OK, and an empty text when nothing does.
// Each row changes one thing from a valid item. The limits are tested on both sides: a box of 10
// is refused and 11 by 11 passes; person id 0 is refused, and so is 99999999999, which does not
// fit in 32 bits.
TEST_F(RelationshipDialogModel, OKRules) {
    const std::string sizes = "<box-width>200</box-width><box-height>35</box-height>";
    const std::string ids = "Enter the TMG IDs of person 1 and person 2 (numbers above 0).";
    const std::string boxes = "Enter a box width and height above 10.";
    const struct {
        std::string Children;
        std::string Missing;
    } cases[] = {
        {"<title>T</title><url>p</url><p1>1</p1><p2>2</p2>" + sizes, ""},
        {"<title> </title><url>p</url><p1>1</p1><p2>2</p2>" + sizes, "Enter a title."},
        {"<title>T</title><url>p</url><p1>0</p1><p2>2</p2>" + sizes, ids},
        {"<title>T</title><url>p</url><p1>1</p1><p2>99999999999</p2>" + sizes, ids},
        {"<title>T</title><url>p</url><p1>1</p1><p2>2</p2><box-width>10</box-width>"
         "<box-height>35</box-height>",
         boxes},
        {"<title>T</title><url>p</url><p1>1</p1><p2>2</p2><box-width>11</box-width>"
         "<box-height>11</box-height>",
         ""},
        // A stored chart without its box sizes has none: the chart maker takes 0.
        {"<title>T</title><url>p</url><p1>1</p1><p2>2</p2>", boxes},
        {"<title>T</title><url>!</url><p1>1</p1><p2>2</p2><item-class>Content Item</item-class>" +
             sizes,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Children);
        EXPECT_EQ(Load(c.Children).Missing(), c.Missing);
    }
}

TEST_F(RelationshipDialogModel, StoredItemLoadsAndOkWithoutAChangeKeepsIt) {
    const std::string stored =
        "<title>T</title><url>Our Page.htm</url><menu>MenuBar</menu><image>gone</image>"
        "<p1>1</p1><p2>2</p2><name-option>full name</name-option>"
        "<box-date-format>aaaa d mmm yyy</box-date-format><box-width>200</box-width>"
        "<box-height>35</box-height><include-spouses>0</include-spouses><mine>x</mine>"
        "<contents>Body</contents>";
    // The root-item element goes in front of the stored text and is not expected back after OK.
    CChartRelationshipDialogModel& chart = Load("<root-item>0</root-item>" + stored);
    // What the item holds, also where the lists do not offer it (a nested item's menu).
    EXPECT_EQ(chart.Frame().Url, "Our Page.htm");
    EXPECT_EQ(chart.Frame().Menu, "MenuBar");
    EXPECT_EQ(chart.Frame().Image, "gone");
    // Stored as "full name": the choice is matched in any letter case and shown in the list's
    // spelling. Saving must still write the stored spelling, because the user did not change the
    // choice.
    EXPECT_EQ(chart.Chart().NameOption, "Full Name");
    EXPECT_FALSE(chart.Chart().IncludeSpouses);
    chart.OK();
    // Exact equality also proves that the unknown element mine survives and that no element is
    // added for settings the item lacks, such as enabled or align.
    EXPECT_EQ(Saved(), stored);

    // An item whose title is empty still loads its values.
    EXPECT_EQ(Load("<title/><p1>5</p1>").Chart().Person1, "5");
}

// The chart maker shows spouses, the title and the chart list unless told otherwise, and
// assumes no sizes, lifespans or legend.
TEST_F(RelationshipDialogModel, SettingsAStoredItemLacksShowWhatTheChartMakerAssumes) {
    const CChartRelationshipDialogModel::ChartState& c =
        Load("<title>T</title><url>p</url><p1>1</p1><p2>2</p2>").Chart();
    EXPECT_FALSE(model->Frame().Enabled);
    EXPECT_TRUE(c.IncludeSpouses && c.ShowTitle && c.ShowInChartList);
    EXPECT_EQ(c.Align, "");
    EXPECT_EQ(c.Clear, "None");
    EXPECT_EQ(c.NameOption, "Full Name");
    EXPECT_EQ(c.LifespanOption, "No lifespan in box");
    EXPECT_EQ(c.DateFormat, "");
    // Width "0" is below the limit, so such an item cannot be saved until the user enters sizes.
    EXPECT_EQ(c.Box.Width, "0");
    EXPECT_EQ(c.LegendPosition, "None");
}

TEST_F(RelationshipDialogModel, CancelLeavesTheItem) {
    CChartRelationshipDialogModel& chart = Load("<title>T</title><p1>1</p1>");
    // Taken after loading, so the comparison covers only what the edit and Cancel do.
    const std::string before = Saved();
    chart.Frame().Title = "U";
    chart.Cancel();
    EXPECT_EQ(chart.ReturnCode(), CItemDialogModel::ReturnCancel);
    EXPECT_EQ(Saved(), before);
}

} // namespace
