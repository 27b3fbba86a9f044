#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/search/CIdLookupDialogModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class IdLookupDialogModel : public DialogModelFixture<CIdLookupDialogModel> {};

TEST_F(IdLookupDialogModel, NewItemAndOkRule) {
    CIdLookupDialogModel& lookup = LoadNew("<item t='ID Lookup'/>");
    EXPECT_TRUE(lookup.Frame().Enabled);
    EXPECT_EQ(lookup.Lookup().PageSection.Index(), 0);
    EXPECT_EQ(lookup.Lookup().Clear, "None");
    EXPECT_FALSE(lookup.CanOK());
    lookup.Frame().Title = "  ";
    EXPECT_FALSE(lookup.CanOK());
    lookup.Frame().Title = "Find by ID";
    EXPECT_TRUE(lookup.CanOK());
}

TEST_F(IdLookupDialogModel, SavesInOrderKeepingOtherChildren) {
    const struct {
        const char* Name;
        const char* Item;
        int32_t PageSection; // -1: unchanged
        const char* Clear;   // nullptr: unchanged
        const char* Expected;
    } cases[] = {
        {"edited",
         "<item t='ID Lookup' id='ui12'><title>Find</title><user-class>x</user-class></item>", 1,
         "both",
         "<item t=\"ID Lookup\" id=\"ui12\"><title>Find</title><ps>1</ps><clear>both</clear>"
         "<user-class>x</user-class></item>"},
        {"values not offered stay",
         "<item t='ID Lookup'><title>Find</title><enabled>0</enabled><ps>7</ps>"
         "<clear>Middle</clear></item>",
         -1, nullptr,
         "<item t=\"ID Lookup\"><title>Find</title><enabled>0</enabled><ps>7</ps>"
         "<clear>Middle</clear></item>"},
        {"untitled still loads", "<item t='ID Lookup'><ps>2</ps><clear>RIGHT</clear></item>", -1,
         nullptr, "<item t=\"ID Lookup\"><title>T</title><ps>2</ps><clear>RIGHT</clear></item>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CIdLookupDialogModel& lookup = Load(c.Item);
        if (lookup.Frame().Title.empty())
            lookup.Frame().Title = "T";
        if (c.PageSection >= 0)
            lookup.Lookup().PageSection.SetIndex(c.PageSection);
        if (c.Clear)
            lookup.Lookup().Clear = c.Clear;
        lookup.OK();
        EXPECT_EQ(Saved(), c.Expected);
    }
}

TEST_F(IdLookupDialogModel, CancelChangesNothing) {
    const std::string item = "<item t=\"ID Lookup\"><title>Find</title></item>";
    CIdLookupDialogModel& lookup = Load(item);
    lookup.Lookup().PageSection.SetIndex(2);
    lookup.Cancel();
    EXPECT_EQ(Saved(), item);
}

} // namespace
