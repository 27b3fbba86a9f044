/*
 * Tests the model of the list of people dialog and two kinds of column that such a list can hold.
 * Items and columns are given as XML, changed through the model and compared as XML again after OK
 * or Cancel. The list model edits its columns apart from the item, so column commands take effect
 * in the XML only with OK. New columns come from a factory that the fixture passes to Load and
 * LoadNew. The person field model and the spacer are tested without the fixture's loading,
 * directly on an XML node.
 */
#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/lists/CLoPDialogModel.h"
#include "ui/dialogs/lists/CLoPPersonFieldDialogModel.h"
#include "ui/dialogs/lists/CQVULopSpacer.h"

#include <gtest/gtest.h>

namespace {

// Adds date formats, two flags and the column factory to the common fixture. The first date format
// matters, since a new list starts with it.
class LoPDialogModel : public DialogModelFixture<CLoPDialogModel> {
protected:
    LoPDialogModel() {
        context.DateFormats = [] { return std::string("Aaaa d Mmm yyy||dd.mm.yyyy"); };
        context.Flags = [] {
            return std::vector<ItemDialogFlag>{{"Living", "?NY"}, {"Print", "NY"}};
        };
    }
    // Makes the object for a new column and hands its ownership to the caller. It knows only the
    // spacer and returns null for other subtypes, which lets a test see how the Add command
    // reports a column that cannot be made.
    static std::unique_ptr<ISubItem> NewColumn(const std::string&, const std::string& subType) {
        return subType == "spacer" ? std::make_unique<CQVULopSpacer>() : nullptr;
    }
    CLoPDialogModel& Load(const std::string& itemXml) {
        return DialogModelFixture::Load(itemXml, NewColumn);
    }
    CLoPDialogModel& LoadNew(const std::string& itemXml) {
        return DialogModelFixture::LoadNew(itemXml, NewColumn);
    }
};

// A list with two columns, Name and Spacer in this order. The command test below relies on these
// positions.
constexpr const char* Columns =
    "<subitems><lop-item t='person-field'><title>Name</title><field>Name</field></lop-item>"
    "<lop-item t='spacer'><title>Spacer</title></lop-item></subitems>";

TEST_F(LoPDialogModel, NewItemGetsTheStartingValues) {
    CLoPDialogModel& lop = LoadNew("<item t='LoP' id='ui5'><root-item>0</root-item></item>");
    EXPECT_EQ(lop.Caption(), "Edit List of People");
    EXPECT_EQ(lop.HelpPage(), "userlop.htm");
    EXPECT_FALSE(lop.CanOK());
    EXPECT_FALSE(lop.FlagChosen());
    EXPECT_TRUE(lop.Columns().Rows().empty());
    // Blanks only are a title here.
    lop.Frame().Title = " ";
    ASSERT_TRUE(lop.CanOK());
    lop.OK();
    // A new list writes all its starting values, including an empty "subitems", but no flag
    // elements because no flag was chosen. The "root-item" mark is gone.
    EXPECT_EQ(Saved(), "<item t=\"LoP\" id=\"ui5\"><title> </title><enabled>1</enabled>"
                       "<show-title>1</show-title><ps>0</ps><class/>"
                       "<sort-order>By Name</sort-order><name-format>Surname, Given</name-format>"
                       "<name-option>Name (Middle Initials)</name-option>"
                       "<date-format>Aaaa d Mmm yyy</date-format><subitems/></item>");
}

TEST_F(LoPDialogModel, StoredValuesLoadAndOkWithoutAChangeKeepsThem) {
    // The elements are in an unusual order and several values differ in case from the offered
    // ones. Both must come back untouched, so the text serves as input and as expected result.
    const std::string stored =
        "<item t=\"LoP\"><subitems><lop-item t=\"person-field\"><title>Name</title>"
        "<field>Name</field></lop-item><lop-item t=\"spacer\"><title>Spacer</title></lop-item>"
        "</subitems><note>kept</note><title>People</title><enabled>0</enabled>"
        "<show-title>0</show-title><ps>1</ps><class>c</class><flag-label>print</flag-label>"
        "<flag-include>0</flag-include><flag-values>Y</flag-values><sort-order>by id</sort-order>"
        "<name-format>Given Surname</name-format><name-option>Full Name</name-option>"
        "<date-format>DD.MM.YYYY</date-format></item>";
    CLoPDialogModel& lop = Load(stored);
    EXPECT_EQ(lop.Columns().Rows(), (std::vector<std::string>{"Name", "Spacer"}));
    EXPECT_TRUE(lop.FlagChosen());
    // The model shows the project's spelling, "Print" for the stored "print" and "By ID" for "by
    // id". OK does not take the different case for a change, so the stored spelling stays in the
    // item.
    EXPECT_EQ(lop.List().FlagLabel, "Print");
    EXPECT_EQ(lop.FlagValuesHint(), "NY");
    EXPECT_EQ(lop.IncludeIndex(), 0);
    EXPECT_EQ(lop.List().SortOrder, "By ID");
    lop.OK();
    EXPECT_EQ(Saved(), stored);

    // The list writer does not show a list without "enabled" or its title, sorts it by ID
    // and takes an empty date template when they are not said.
    CLoPDialogModel& bare = Load("<item t='LoP'><title>P</title></item>");
    EXPECT_FALSE(bare.Frame().Enabled);
    EXPECT_FALSE(bare.List().ShowTitle);
    EXPECT_EQ(bare.List().SortOrder, "By ID");
    EXPECT_EQ(bare.List().DateFormat, "");
}

TEST_F(LoPDialogModel, ColumnCommandsReachTheItemOnlyOnOk) {
    const std::string item = std::string("<item t='LoP'><title>People</title>") + Columns +
                             "<flag-label>Gone</flag-label><flag-values>X</flag-values></item>";
    CLoPDialogModel& lop = Load(item);
    const std::string before = Saved();
    EXPECT_TRUE(
        lop.Columns().DoCommand(modSubItems::Add, CLoPDialogModel::ColumnElement, "spacer"));
    // Delete works on the selected column, so the selection has to be made first. Here it removes
    // Name.
    lop.Columns().Select(0);
    EXPECT_TRUE(lop.Columns().DoCommand(modSubItems::Delete, "lop-item", ""));
    // The factory returns null for "events", so the command reports failure.
    EXPECT_FALSE(lop.Columns().DoCommand(modSubItems::Add, "lop-item", "events"));
    lop.Cancel();
    EXPECT_EQ(Saved(), before);

    CLoPDialogModel& again = Load(item);
    again.Columns().DoCommand(modSubItems::Add, "lop-item", "spacer");
    again.Columns().Select(0);
    // After the Add the columns are Name, Spacer, Spacer. Moving the first one down gives Spacer,
    // Name, Spacer, which is the order expected in the XML.
    again.Columns().DoCommand(modSubItems::MoveDown, "lop-item", "");
    // A flag the project no longer has is kept as stored.
    EXPECT_TRUE(again.FlagChosen());
    again.OK();
    EXPECT_EQ(Saved(), "<item t=\"LoP\"><title>People</title><subitems>"
                       "<lop-item t=\"spacer\"><title>Spacer</title></lop-item>"
                       "<lop-item t=\"person-field\"><title>Name</title><field>Name</field>"
                       "</lop-item><lop-item t=\"spacer\"><title>Spacer</title></lop-item>"
                       "</subitems><flag-label>Gone</flag-label><flag-values>X</flag-values>"
                       "</item>");
}

TEST_F(LoPDialogModel, SpacerReplacesEveryChildWithItsTitle) {
    XmlDoc column =
        XmlDoc::FromString("<lop-item t='spacer'><title>x</title><w>1</w></lop-item>", "test");
    // A spacer has nothing to ask: the call reports success at once and rewrites the column,
    // dropping the "w" element and the old title.
    EXPECT_EQ(CQVULopSpacer().ShowDialog(column.Root()), 1);
    EXPECT_EQ(XmlDoc::OuterXml(column.Root()),
              "<lop-item t=\"spacer\"><title>Spacer</title></lop-item>");
}

TEST_F(LoPDialogModel, PersonFieldLoadsItsStoredField) {
    // An empty Column stands for a new column, which the loop makes as a bare element. The title
    // rule is the same as for the list itself: an empty title blocks OK, a single blank does not.
    const struct {
        const char* Column;
        const char* Field;
        bool CanOK;
    } cases[] = {
        // A new column starts with the first field.
        {"", "Name", false},
        {"<lop-item t='person-field'><title>Born</title><field>birth date</field></lop-item>",
         "Birth Date", true},
        {"<lop-item t='person-field'><title/><field>Gender</field></lop-item>", "Gender", false},
        {"<lop-item t='person-field'><title> </title><field>Nickname</field></lop-item>",
         "Nickname", true},
        // The column writer shows nothing for a column without a field.
        {"<lop-item t='person-field'><title>X</title></lop-item>", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Column);
        // A stored column is placed below "subitems", as in a real list, while the new one is the
        // root of its own document. That is why the node given to SetItem differs as well.
        XmlDoc column =
            *c.Column
                ? XmlDoc::FromString(std::string("<subitems>") + c.Column + "</subitems>", "test")
                : XmlDoc::FromString("<lop-item t='person-field'/>", "test");
        CLoPPersonFieldDialogModel field(context);
        field.SetItem(*c.Column ? column.Root().FirstChildElement() : column.Root());
        EXPECT_EQ(field.Field(), c.Field);
        EXPECT_EQ(field.CanOK(), c.CanOK);
    }
    XmlDoc column = XmlDoc::FromString(
        "<subitems><lop-item t='person-field'><extra/><title/><field>Gender</field></lop-item>"
        "</subitems>",
        "test");
    CLoPPersonFieldDialogModel field(context);
    field.SetItem(column.Root().FirstChildElement());
    field.Frame().Title = "Father";
    field.Field() = "Father";
    field.OK();
    // OK writes into the node that SetItem received, so the result is read from the same document.
    // Title and field change in place and the unknown "extra" element stays in front.
    EXPECT_EQ(XmlDoc::OuterXml(column.Root().FirstChildElement()),
              "<lop-item t=\"person-field\"><extra/><title>Father</title><field>Father</field>"
              "</lop-item>");
}

} // namespace
