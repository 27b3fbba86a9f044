/*
 * Checks the model behind the flag event dialog: its starting values, the conditions for OK, and
 * how edited and unedited fields reach the item's XML. The fixture supplies two project flags
 * through the context, and each test loads an item, edits the model and compares what it saves.
 * Dates go in as text and are stored in an encoded form, with text that cannot be read as a date
 * kept as it was typed.
 */
#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "tmg/CTMGDate.h"
#include "ui/dialogs/flags/CFlagEventDialogModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Box = CFlagEventDialogModel::DateBox;

class FlagEventDialogModel : public DialogModelFixture<CFlagEventDialogModel> {
protected:
    // Each flag is a label with its possible values, one character per value. Flag indexes in
    // these tests count from 1, so Living is 1 and Printed is 2, because 0 means that no flag is
    // chosen.
    FlagEventDialogModel() {
        context.Flags = [] {
            return std::vector<ItemDialogContext::Flag>{{"Living", "?NY"}, {"Printed", "NY"}};
        };
    }
};

TEST_F(FlagEventDialogModel, NewItemShowsStartingValues) {
    const CFlagEventDialogModel& event = LoadNew("<item t='Flag Event'/>");
    EXPECT_EQ(event.FlagIndex(), 0);
    EXPECT_EQ(event.Event().FlagInclude, CFlagEventDialogModel::AcceptAll);
    EXPECT_EQ(event.Event().Memo, "[:FLAG-VALUE:]");
    EXPECT_EQ(event.Event().Sentence, "[M]");
    EXPECT_FALSE(event.IncludeEnabled());
    EXPECT_FALSE(event.ValuesEnabled());
    EXPECT_FALSE(event.CanOK());
}

// The first row that fails has everything but a flag, and each later failing row lacks one other
// thing. Blanks count as missing: a value or title of one space keeps OK off just as an empty
// label does.
TEST_F(FlagEventDialogModel, OkNeedsFlagValuesTitleAndLabel) {
    const struct {
        const char* Name;
        int32_t Flag;
        int32_t Include;
        const char* Values;
        const char* Title;
        const char* Label;
        bool CanOK;
    } cases[] = {
        {"no flag", 0, 2, "", "T", "L", false},
        {"accept all", 1, 2, "", "T", "L", true},
        {"include needs values", 1, 1, " ", "T", "L", false},
        {"include with values", 2, 1, "Y", "T", "L", true},
        {"no title", 1, 2, "", " ", "L", false},
        {"no label", 1, 2, "", "T", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh model for each row keeps the edits of one case from reaching the next.
        CFlagEventDialogModel& event = LoadNew("<item t='Flag Event'/>");
        event.SetFlagIndex(c.Flag);
        event.Event().FlagInclude = c.Include;
        event.SetFlagValues(c.Values);
        event.Frame().Title = c.Title;
        event.Event().Label = c.Label;
        EXPECT_EQ(event.CanOK(), c.CanOK);
    }
}

TEST_F(FlagEventDialogModel, EditEveryFieldThenOk) {
    CFlagEventDialogModel& event =
        Load("<item t='Flag Event'><title>Old</title><odd>kept</odd><memo>m</memo></item>");
    // What the build reads for a stored event without them: no sentence, values excluded.
    EXPECT_EQ(event.Event().Sentence, "");
    // A new item starts at AcceptAll instead, so the two kinds of item must not share a default.
    EXPECT_EQ(event.Event().FlagInclude, 0);
    event.Frame().Title = "Printed";
    event.Frame().Enabled = false;
    event.SetFlagIndex(2);
    // Index 2 is Printed, and the text shows that flag's values from the fixture.
    EXPECT_EQ(event.FlagValuesText(), "NY");
    event.Event().FlagInclude = 1;
    // Blanks are trimmed and the letter is raised to upper case, so this is saved as Y.
    event.SetFlagValues(" y ");
    event.Event().Label = "Book";
    event.Event().Role = "Author";
    event.Event().Sentence = "[P] wrote";
    event.SetDateText(Box::EventDate, "abt 1900");
    event.SetDateText(Box::SortDate, "someday");
    EXPECT_FALSE(event.DateIrregular(Box::EventDate));
    // Text that is no date is marked irregular but does not keep OK from succeeding. It is saved
    // behind a leading 0, as 0someday.
    EXPECT_TRUE(event.DateIrregular(Box::SortDate));
    event.OK();
    EXPECT_EQ(event.ReturnCode(), CItemDialogModel::ReturnOK);
    // A stored event without "enabled" is disabled: unticking changes nothing.
    EXPECT_EQ(Saved(), "<item t=\"Flag Event\"><title>Printed</title>"
                       "<flag-label>Printed</flag-label><flag-include>1</flag-include>"
                       "<flag-values>Y</flag-values><label>Book</label><role>Author</role>"
                       "<odd>kept</odd><memo>m</memo><sentence>[P] wrote</sentence><date>" +
                           event.DateValue(Box::EventDate) + "</date><sort-date>0someday" +
                           "</sort-date></item>");
    // The text abt 1900 gives a partial date with the year alone: month and day stay 0, and the
    // first argument carries the qualifier.
    EXPECT_EQ(event.DateValue(Box::EventDate),
              CTMGDate::TMGValuePartial("2", 1900, 0, 0, 0, 0, 0, 0, 0));
}

// A stored date is written back as it was unless its box is edited, and a flag the project no
// longer has is kept.
TEST_F(FlagEventDialogModel, UneditedValuesStay) {
    const std::string item =
        "<item t=\"Flag Event\"><title>T</title><enabled>1</enabled><flag-label>Gone</flag-label>"
        "<flag-include>2</flag-include><flag-values/><label>L</label><role/><memo>m</memo>"
        "<sentence>s</sentence><date>119001225000000000000</date>"
        "<sort-date>0free text</sort-date></item>";
    CFlagEventDialogModel& event = Load(item);
    // -1 marks a stored label that matches no project flag, as distinct from 0 for no flag chosen.
    // The label Gone is still in the item afterwards.
    EXPECT_EQ(event.FlagIndex(), -1);
    EXPECT_FALSE(event.DateText(Box::EventDate).empty());
    // The stored 0free text is recognised as irregular on loading, just as typed text is.
    EXPECT_TRUE(event.DateIrregular(Box::SortDate));
    event.OK();
    EXPECT_EQ(Saved(), item);
}

TEST_F(FlagEventDialogModel, CancelLeavesTheItem) {
    const std::string item = "<item t=\"Flag Event\"><title>T</title></item>";
    CFlagEventDialogModel& event = Load(item);
    // The edit lives in the model until OK, so cancelling leaves the document untouched.
    event.Frame().Title = "Other";
    event.Cancel();
    EXPECT_EQ(Saved(), item);
}

} // namespace
