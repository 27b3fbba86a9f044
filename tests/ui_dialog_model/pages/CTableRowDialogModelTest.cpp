#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/pages/CTableRowDialogModel.h"

#include <gtest/gtest.h>

namespace {

class TableRowDialogModel : public DialogModelFixture<CTableRowDialogModel> {};

TEST_F(TableRowDialogModel, TitleComesFromTheFirstCountedCellWithText) {
    const std::string forty = "Abcdefghij abcdefghij abcd fghij abcdefg";
    const struct {
        const char* Cells;
        std::vector<std::string> Texts;
        const char* Title;
    } cases[] = {
        {"2", {"Born", "1850"}, "Born"},
        // A cell holding only markup gives way to the next.
        {"2", {"<img src=\"a.png\">", " <b>Died</b> 1901 "}, "Died 1901"},
        // Cells beyond the count do not count.
        {"1", {"<br>", "Later"}, ""},
        {"3", {"", "", ""}, ""},
        // Cut at the first blank from the 24th character on, else after 30 characters.
        {"1", {forty}, "Abcdefghij abcdefghij abcd"},
        {"1", {std::string(35, 'x')}, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"1", {"Short heading"}, "Short heading"},
        // Characters, not bytes.
        {"1",
         {std::string(12, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9" + std::string(20, 'b')},
         "aaaaaaaaaaaa\xC3\xA9\xC3\xA9\xC3\xA9"
         "bbbbbbbbbbbbbbb"},
        {"12", {"a", "", "", "", "", "", "", "h"}, "a"},
        {"many", {"a"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Cells);
        CTableRowDialogModel& row = Load("<item t='Row'/>");
        row.Row().Cells = c.Cells;
        for (std::size_t i = 0; i < c.Texts.size(); ++i)
            row.Row().Cell[i] = c.Texts[i];
        EXPECT_EQ(row.MadeTitle(), c.Title);
        EXPECT_EQ(row.CanOK(), *c.Title != '\0');
    }
}

TEST_F(TableRowDialogModel, LoadThenOkWithoutAChangeKeepsTheRow) {
    const struct {
        const char* Item;
        const char* Expected;
    } cases[] = {
        {"<item t='Row' id='ui2'><c1>Born</c1><c2>1850\nParis</c2><c7>kept</c7>"
         "<cells>2</cells><title>old</title><row-type>heading</row-type>"
         "<root-item>0</root-item></item>",
         "<item t=\"Row\" id=\"ui2\"><c1>Born</c1><c2>1850\nParis</c2><c7>kept</c7>"
         "<cells>2</cells><title>old</title><row-type>heading</row-type></item>"},
        // Values the lists do not offer and unknown children are kept.
        {"<item t='Row'><enabled>0</enabled><row-type>Footer</row-type><ps>1</ps>"
         "<cells>10</cells><c8>x</c8><extra>y</extra></item>",
         "<item t=\"Row\"><enabled>0</enabled><row-type>Footer</row-type><ps>1</ps>"
         "<cells>10</cells><c8>x</c8><extra>y</extra></item>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        CTableRowDialogModel& row = Load(c.Item);
        ASSERT_TRUE(row.CanOK());
        row.OK();
        EXPECT_EQ(row.ReturnCode(), 1);
        EXPECT_EQ(Saved(), c.Expected);
    }
}

TEST_F(TableRowDialogModel, NewItemNeedsACellTextAndCancelKeepsTheItem) {
    CTableRowDialogModel& row = LoadNew("<item t='Row'><root-item>0</root-item></item>");
    EXPECT_EQ(row.Caption(), "Edit Table Row");
    EXPECT_EQ(row.HelpPage(), "usertablerow.htm");
    EXPECT_EQ(row.Row().RowType, "Data");
    EXPECT_EQ(row.CellCount(), 2u);
    EXPECT_FALSE(row.CanOK());
    row.OK();
    EXPECT_EQ(row.ReturnCode(), 2);
    const std::string before = Saved();
    row.Row().Cell[1] = "Date";
    row.Cancel();
    EXPECT_EQ(Saved(), before);

    row.PageSection().SetIndex(2);
    row.Row().Cell[0] = "<b></b>";
    row.OK();
    EXPECT_EQ(Saved(), "<item t=\"Row\"><title>Date</title><enabled>1</enabled>"
                       "<row-type>Data</row-type><ps>2</ps><cells>2</cells>"
                       "<c1>&lt;b&gt;&lt;/b&gt;</c1><c2>Date</c2></item>");
}

} // namespace
