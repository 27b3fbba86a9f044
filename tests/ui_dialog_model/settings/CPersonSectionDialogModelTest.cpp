#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/settings/CPersonSectionDialogModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PersonSectionDialogModel : public DialogModelFixture<CPersonSectionDialogModel> {};

TEST_F(PersonSectionDialogModel, KindChoosesCaptionTitleAndSettings) {
    const struct {
        const char* Item;
        const char* Caption;
        bool TitleEditable;
        std::size_t Settings;
    } cases[] = {
        {"<item t='Person Section' st='sn'><title>Subject Name</title></item>", "Edit Subject Name",
         false, 0},
        {"<item t='Person Section' st='fs'><title>Family Sections</title></item>",
         "Edit Family Sections", false, 6},
        {"<item t='Person Section' st='lit'><title>Top</title></item>", "Edit Person Entry Text",
         true, 1},
        {"<item t='Person Section' st='clr'><title>C</title></item>", "Edit Clear Section", true,
         1},
        {"<item t='Person Section' st='rl'><title>R</title></item>", "Edit Relationships", false,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        const CPersonSectionDialogModel& section = Load(c.Item);
        EXPECT_EQ(section.Caption(), c.Caption);
        EXPECT_EQ(section.TitleEditable(), c.TitleEditable);
        EXPECT_EQ(section.Settings().size(), c.Settings);
        EXPECT_EQ(section.HelpPage(), "secpersonentry.htm");
    }
}

TEST_F(PersonSectionDialogModel, FamilySectionsWithoutSettingsShowTheDefaults) {
    CPersonSectionDialogModel& section =
        Load("<item t='Person Section' st='fs'><title>Family Sections</title></item>");
    EXPECT_FALSE(section.Frame().Enabled);
    EXPECT_EQ(section.Value("spouses"), "All Spouses");
    EXPECT_EQ(section.Value("marriage-tags"), "Never");
    EXPECT_FALSE(section.HeadingSentenceEditable());
    section.Value("use-heading-sentence") = "1";
    EXPECT_TRUE(section.HeadingSentenceEditable());
    section.Value("use-heading-sentence") = "0";
    section.Value("spouses") = "Spouses with Children";
    section.OK();
    EXPECT_EQ(Saved(), "<item t=\"Person Section\" st=\"fs\"><title>Family Sections</title>"
                       "<spouses>Spouses with Children</spouses></item>");
}

TEST_F(PersonSectionDialogModel, SavesTheSettingsOfItsKind) {
    const struct {
        const char* Name;
        const char* Item;
        const char* Element;
        const char* Value;
        const char* Expected;
    } cases[] = {
        {"ls both on", "<item t='Person Section' st='ls'><title>L</title></item>", "show-id", "1",
         "<item t=\"Person Section\" st=\"ls\"><title>L</title><show-id>1</show-id></item>"},
        // A setting of another kind and an unknown child stay.
        {"fex drops others",
         "<item t='Person Section' st='fex'><title>F</title><enabled>0</enabled>"
         "<spouses>All Spouses</spouses><note>n</note></item>",
         "fex-format", "Text",
         "<item t=\"Person Section\" st=\"fex\"><title>F</title><enabled>0</enabled>"
         "<fex-format>Text</fex-format><spouses>All Spouses</spouses><note>n</note></item>"},
        // A choice the list does not offer is kept.
        {"clr unknown choice",
         "<item t='Person Section' st='clr'><title>C</title><clear>Center</clear></item>", "", "",
         "<item t=\"Person Section\" st=\"clr\"><title>C</title><clear>Center</clear></item>"},
        {"lit text", "<item t='Person Section' st='lit'><enabled>1</enabled></item>", "text",
         "<b>Hi</b>",
         "<item t=\"Person Section\" st=\"lit\"><title>T</title><enabled>1</enabled>"
         "<text>&lt;b&gt;Hi&lt;/b&gt;</text></item>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CPersonSectionDialogModel& section = Load(c.Item);
        if (section.Frame().Title.empty())
            section.Frame().Title = "T";
        if (*c.Element)
            section.Value(c.Element) = c.Value;
        section.OK();
        EXPECT_EQ(Saved(), c.Expected);
    }
}

TEST_F(PersonSectionDialogModel, OkNeedsATitleAndCancelChangesNothing) {
    const std::string item =
        "<item t=\"Person Section\" st=\"lit\"><title>Top</title><text>x</text></item>";
    CPersonSectionDialogModel& section = Load(item);
    EXPECT_TRUE(section.CanOK());
    section.Frame().Title = " ";
    EXPECT_FALSE(section.CanOK());
    section.OK();
    section.Cancel();
    EXPECT_EQ(section.ReturnCode(), CItemDialogModel::ReturnCancel);
    EXPECT_EQ(Saved(), item);
}

TEST_F(PersonSectionDialogModel, FindPersonAppendsTheId) {
    EXPECT_EQ(CPersonSectionDialogModel::AppendID("5;", 12), "5;12");
    EXPECT_EQ(CPersonSectionDialogModel::AppendID("5", 12), "5; 12");
    EXPECT_EQ(CPersonSectionDialogModel::AppendID("", 12), "12");
    context.SearchByName = [] { return 12; };
    CPersonSectionDialogModel& section =
        Load("<item t='Person Section' st='rl'><title>R</title><subject-ids>5</subject-ids>"
             "</item>");
    EXPECT_TRUE(section.FindPerson());
    EXPECT_EQ(section.Value("subject-ids"), "5; 12");
}

} // namespace
