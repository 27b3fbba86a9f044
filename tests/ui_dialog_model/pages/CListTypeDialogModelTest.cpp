#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/pages/CListTypeDialogModel.h"

#include <gtest/gtest.h>

namespace {

class ListTypeDialogModel : public DialogModelFixture<CListTypeDialogModel> {};

TEST_F(ListTypeDialogModel, LoadThenOk) {
    // A new item gets the starting values; OK is always enabled.
    CListTypeDialogModel& fresh = LoadNew("<item t='List Type' id='ui3'/>");
    fresh.OK();
    EXPECT_EQ(Saved(), "<item t=\"List Type\" id=\"ui3\"><title>Unordered List</title>"
                       "<enabled>1</enabled><ps>0</ps><spacing>Regular Spacing</spacing>"
                       "<style/></item>");

    // Stored values in other letter case load as the list spells them; values the lists do
    // not offer are kept; unchanged, the item stays as it was.
    const struct {
        const char* Item;
        const char* Title;
        const char* Spacing;
        bool Enabled;
    } cases[] = {
        {"<item t=\"List Type\"><style>a:1;\nb:2;</style><title>ordered list</title>"
         "<enabled>0</enabled><ps>2</ps><spacing>EXTRA SPACING</spacing></item>",
         "Ordered List", "Extra Spacing", false},
        {"<item t=\"List Type\"><title>Numbered</title><enabled>1</enabled><ps>7</ps>"
         "<spacing>Tight</spacing><note>keep</note></item>",
         "Numbered", "Tight", true},
        // The page writer makes an unordered list of an item without a list type.
        {"<item t=\"List Type\"><ps>1</ps></item>", "Unordered List", "Regular Spacing", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        CListTypeDialogModel& listType = Load(c.Item);
        EXPECT_EQ(listType.Frame().Title, c.Title);
        EXPECT_EQ(listType.List().Spacing, c.Spacing);
        EXPECT_EQ(listType.Frame().Enabled, c.Enabled);
        EXPECT_TRUE(listType.CanOK());
        listType.OK();
        EXPECT_EQ(listType.ReturnCode(), 1);
        EXPECT_EQ(Saved(), c.Item);
    }
}

TEST_F(ListTypeDialogModel, ChangedValuesAndCancel) {
    CListTypeDialogModel& listType =
        Load("<item t='List Type'><title>Unordered List</title><ps>1</ps></item>");
    EXPECT_EQ(listType.Caption(), "Edit List Type");
    EXPECT_EQ(listType.HelpPage(), "userlisttype.htm");
    EXPECT_EQ(listType.PageSection().Index(), 1);
    const std::string before = Saved();
    listType.Frame().Title = "Definition List";
    listType.Cancel();
    EXPECT_EQ(listType.ReturnCode(), 2);
    EXPECT_EQ(Saved(), before);

    listType.Frame().Enabled = true;
    listType.PageSection().SetIndex(2);
    listType.PageSection().SetIndex(5);
    listType.List().Spacing = "Extra Spacing";
    listType.List().Style = "color:red;";
    listType.OK();
    EXPECT_EQ(Saved(),
              "<item t=\"List Type\"><title>Definition List</title><enabled>1</enabled>"
              "<ps>2</ps><spacing>Extra Spacing</spacing><style>color:red;</style></item>");
}

} // namespace
