/*
 * Checks the model behind the custom index dialog by feeding it item XML, changing it through its
 * setters and state, and comparing what OK or Cancel leaves in the item. Load and LoadNew in the
 * fixture hand each item to the model with a fixed date, and Saved returns the item's XML
 * afterwards. The tests cover the starting values of a new item, the conditions for OK in each
 * index type, the elements written per type, and stored values that the dialog cannot offer.
 * Flags, graphics, proposed names and person search come from callbacks in the shared context, so
 * a test changes the project by replacing a callback.
 */
#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/lists/CCustomIndexDialogModel.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

// Supplies a small made-up project for every test below. GoogleTest builds a new fixture object
// for each test, so a callback that one test replaces does not carry over to the next.
class CustomIndexDialogModel : public DialogModelFixture<CCustomIndexDialogModel> {
protected:
    CustomIndexDialogModel() {
        context.GraphicChoices = [] { return std::string("none||home"); };
        context.ProposeName = [] { return std::string("ui7"); };
        // Each flag pairs a name with its possible values. The dialog puts "<No Flag Filter>" in
        // front of them, so Living has list index 1 and Adopted index 2.
        context.Flags = [] {
            return std::vector<ItemDialogFlag>{{"Living", "?YN"}, {"Adopted", "NY"}};
        };
    }
    // A fixed day keeps the expected dates and year positions independent of when the tests run.
    // It is passed on as a function, not as a value.
    static year_month_day Today() { return year_month_day{year(2024) / March / 15}; }
    CCustomIndexDialogModel& Load(const std::string& itemXml) {
        // The call must name the base class: this one-argument Load hides the inherited Load, so
        // an unqualified call with two arguments would not compile.
        return DialogModelFixture::Load(itemXml, Today);
    }
    CCustomIndexDialogModel& LoadNew(const std::string& itemXml) {
        return DialogModelFixture::LoadNew(itemXml, Today);
    }
};

TEST_F(CustomIndexDialogModel, NewItemOpensWithTheDefaults) {
    CCustomIndexDialogModel& index =
        LoadNew("<item t='Custom Index' id='ui7'><root-item>1</root-item></item>");
    // This is a reference to the model's own state, not a copy, so the check of FlagValues further
    // down sees what SetFlagValues changed in the meantime.
    const auto& state = index.Index();
    EXPECT_EQ(index.IndexType(), 0);
    EXPECT_EQ(index.FlagList(),
              (std::vector<std::string>{"<No Flag Filter>", "Living", "Adopted"}));
    EXPECT_EQ(state.FlagIndex, 0);
    // A new index includes the flag's values (1), while a stored index without "flag-include"
    // loads as 0.
    EXPECT_EQ(index.IncludeIndex(), 1);
    EXPECT_EQ(index.Frame().ItemClass, "Page Item");
    EXPECT_EQ(index.Frame().Image, "none");
    EXPECT_EQ(index.Frame().Menu, "MenuBar");
    EXPECT_EQ(index.Frame().Url, "ui7");
    EXPECT_TRUE(index.Frame().Enabled);
    EXPECT_TRUE(state.Surnames);
    EXPECT_TRUE(state.Icons);
    EXPECT_EQ(index.YearList().front(), "2011");
    // List positions count from the first year: 2011 + 13 = 2024, the year of the fixed date.
    EXPECT_EQ(index.YearIndex(), 13);
    EXPECT_EQ(index.SinceText(), "03/15/2024");
    EXPECT_EQ(index.Caption(), "Edit Custom Index");
    EXPECT_EQ(index.HelpPage(), "customindexes.htm");
    // OK is refused at this point because there is neither a title nor a chosen flag. The steps
    // below supply them one after the other.
    EXPECT_FALSE(index.CanOK());

    index.Frame().Title = "Living";
    // The setter turns the values into upper case, so "yn" is held as "YN".
    index.SetFlagValues("yn");
    EXPECT_EQ(state.FlagValues, "YN");
    // "<No Flag Filter>" names no flag: the index would be empty in every build. Before
    // this was fixed OK stayed disabled here with title and file name filled, without a word.
    EXPECT_EQ(index.Missing(), "Choose the flag whose values the index lists.");
    // Index 1 is Living because index 0 is the "<No Flag Filter>" entry. The values offered follow
    // the chosen flag, and with title, file name, flag and values present OK becomes possible.
    index.SetFlagIndex(1);
    EXPECT_EQ(index.FlagValueList(), "?YN");
    EXPECT_TRUE(index.CanOK());
}

TEST_F(CustomIndexDialogModel, OkRulesOfEachType) {
    CCustomIndexDialogModel& index =
        Load("<item t='Custom Index' st='0'><title>T</title><url>u</url>"
             "<flag-label>living</flag-label><flag-values>Y</flag-values></item>");
    // The stored "living" finds the project's "Living" although the case differs.
    EXPECT_EQ(index.Index().FlagIndex, 1);
    EXPECT_TRUE(index.CanOK());
    // Each row makes one edit to an item that is valid as loaded, so the result of CanOK can be
    // traced to that edit alone.
    const struct {
        const char* Name;
        std::function<void(CCustomIndexDialogModel&)> Change;
        bool CanOK;
    } cases[] = {
        {"blank title", [](auto& m) { m.Frame().Title = " "; }, false},
        {"content item without file name",
         [](auto& m) {
             m.Frame().ItemClass = "Content Item";
             m.Frame().Url = "";
         },
         false},
        {"blank values", [](auto& m) { m.SetFlagValues("  "); }, false},
        {"events without id", [](auto& m) { m.SetIndexType(2); }, false},
        {"events with id",
         [](auto& m) {
             // Type 2 lists a person's events and needs a subject id in place of the flag data.
             // The row before shows that the type change alone is not enough for OK.
             m.SetIndexType(2);
             m.Index().SubjectId = "12";
         },
         true},
        {"last edited", [](auto& m) { m.SetIndexType(1); }, true},
        {"last edited without max",
         [](auto& m) {
             // Changing to type 1 brings a starting value for the number of entries, which is why
             // the row before passes without setting one. Emptying it is what blocks OK.
             m.SetIndexType(1);
             m.Index().MaxEntries = "";
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The item is loaded again for every row, since an edit left over from an earlier row
        // could decide the result of a later one.
        CCustomIndexDialogModel& fresh =
            Load("<item t='Custom Index' st='0'><title>T</title><url>u</url>"
                 "<flag-label>living</flag-label><flag-values>Y</flag-values></item>");
        c.Change(fresh);
        EXPECT_EQ(fresh.CanOK(), c.CanOK);
    }
}

TEST_F(CustomIndexDialogModel, OkWritesTheChosenTypeInOrder) {
    // Besides the settings of a flag index, the item carries a nested item and an unknown "keep"
    // element, which must survive OK, and a "root-item" element, which OK removes.
    const char* flagItem =
        "<item t='Custom Index' st='0' id='ui3'><item t='Text' id='ui4'/><keep>x</keep>"
        "<title>Old</title><url>old</url><flag-label>Adopted</flag-label>"
        "<flag-include>0</flag-include><flag-values>Y</flag-values><group>G</group>"
        "<link-url>l.htm</link-url><target>_TOP</target><root-item>1</root-item></item>";
    const struct {
        const char* Name;
        std::function<void(CCustomIndexDialogModel&)> Change;
        const char* Expected;
    } cases[] = {
        {"flag index edited",
         [](auto& m) {
             // The disabled state leaves no trace in the expected XML: the stored item has no
             // "enabled" element and so loads as disabled already. An emptied group stays as an
             // empty element, but clearing TargetTop removes "target" altogether.
             m.Frame().Title = "Adopted";
             m.Frame().Enabled = false;
             m.SetIncludeIndex(1);
             m.Index().Group = "";
             m.Index().NonPrimary = true;
             m.Index().TargetTop = false;
             // The row has to be selected before the part is stored, because StorePart is given
             // only the text. With row 0 the text ends up in "description", directly after the
             // url.
             m.PageProperties().SelectRow(0);
             m.PageProperties().StorePart("About");
         },
         "<item t=\"Custom Index\" st=\"0\" id=\"ui3\"><item t=\"Text\" id=\"ui4\"/>"
         "<keep>x</keep><title>Adopted</title><url>old</url><description>About</description>"
         "<flag-label>Adopted</flag-label><flag-include>1</flag-include>"
         "<flag-values>Y</flag-values><group/><link-url>l.htm</link-url>"
         "<non-primary>1</non-primary></item>"},
        {"switched to person's events",
         [](auto& m) {
             // Changing the type drops the elements that belong only to a flag index, from
             // "flag-label" to "target". The new type's own elements follow the url, with starting
             // values for those not set here, such as "namelinks" 1.
             m.SetIndexType(2);
             m.Index().SubjectId = "42";
         },
         "<item t=\"Custom Index\" st=\"2\" id=\"ui3\"><item t=\"Text\" id=\"ui4\"/>"
         "<keep>x</keep><title>Old</title><url>old</url><subjectid>42</subjectid>"
         "<namelinks>1</namelinks><exhibits>0</exhibits></item>"},
        {"last edited by weeks",
         [](auto& m) {
             m.SetIndexType(1);
             // With a count of weeks the item gets "periods" and no "since" date. The fixed date
             // case below is the reverse.
             m.Index().SinceType = "Number of Weeks";
             m.Index().Periods = "6";
             m.Index().MaxEntries = "50";
         },
         "<item t=\"Custom Index\" st=\"1\" id=\"ui3\"><item t=\"Text\" id=\"ui4\"/>"
         "<keep>x</keep><title>Old</title><url>old</url>"
         "<since-type>Number of Weeks</since-type><periods>6</periods><max>50</max></item>"},
        // Day 31, then February of a leap year: the day falls back to 29.
        {"last edited since a fixed date",
         [](auto& m) {
             m.SetIndexType(1);
             // Both setters take positions that count from 0, so 30 is day 31 and 1 is February.
             // The day is set while the month is still March, and the change to February 2024 then
             // cuts 31 down to 29.
             m.SetDayIndex(30);
             m.SetMonthIndex(1);
         },
         "<item t=\"Custom Index\" st=\"1\" id=\"ui3\"><item t=\"Text\" id=\"ui4\"/>"
         "<keep>x</keep><title>Old</title><url>old</url>"
         "<since-type>Fixed Date</since-type><max>100</max><since>02/29/2024</since></item>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CCustomIndexDialogModel& index = Load(flagItem);
        c.Change(index);
        // Nothing reaches the item before OK, so the comparison with Saved has to come after it.
        // It is exact, which makes the order of the elements part of the test.
        index.OK();
        EXPECT_EQ(index.ReturnCode(), CItemDialogModel::ReturnOK);
        EXPECT_EQ(Saved(), c.Expected);
    }
}

// The index writer ticks a box only for "1", excludes the flag's values without
// "flag-include" and needs "max" for a last-edited index.
TEST_F(CustomIndexDialogModel, SettingsAStoredIndexLacksShowWhatTheIndexWriterAssumes) {
    // Written in exactly the form that Saved returns, with double quotes, so that the same string
    // serves as input and as expected result.
    const std::string stored = "<item t=\"Custom Index\" st=\"0\"><title>T</title><url>u</url>"
                               "<flag-label>Living</flag-label><flag-values>Y</flag-values>"
                               "</item>";
    CCustomIndexDialogModel& flag = Load(stored);
    EXPECT_FALSE(flag.Frame().Enabled);
    EXPECT_EQ(flag.Frame().Menu, "None");
    EXPECT_FALSE(flag.Index().Surnames || flag.Index().Icons);
    EXPECT_EQ(flag.IncludeIndex(), 0);
    // The values shown for missing elements are not written back: with nothing changed, OK adds
    // neither "enabled" nor "menu" nor "flag-include".
    flag.OK();
    EXPECT_EQ(Saved(), stored);

    CCustomIndexDialogModel& edited =
        Load("<item t='Custom Index' st='1'><title>T</title><url>u</url>"
             "<since-type>Number of Days</since-type></item>");
    EXPECT_EQ(edited.Index().Periods, "0");
    // The missing number of periods is shown as "0", but a missing "max" has no substitute, so the
    // user is asked for it.
    EXPECT_EQ(edited.Missing(), "Enter the most entries to list.");
}

TEST_F(CustomIndexDialogModel, LoadsALastEditedIndex) {
    // Dates are stored month first, so 07/04/2020 gives day 4 and month 7, and year index 9
    // because 2011 + 9 = 2020. An impossible day such as 02/30 is not cut down as in the setters:
    // the whole date is rejected. The 1899 of the zero date lies outside the year list, hence -1.
    const struct {
        const char* Since;
        int32_t Day, Month, YearIndex;
        bool CanOK;
    } cases[] = {
        {"07/04/2020", 4, 7, 9, true},
        // Outside the year list: no year, so no date to store.
        {"07/04/1990", 4, 7, -1, false},
        // Not a date: the zero date, 30 December 1899.
        {"soon", 30, 12, -1, false},
        {"02/30/2020", 30, 12, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Since);
        CCustomIndexDialogModel& index =
            Load(std::string("<item t='Custom Index' st='1'><title>T</title><url>u</url>"
                             "<surnames>1</surnames><since-type>Fixed Date</since-type>"
                             "<since>") +
                 c.Since + "</since><max>10</max></item>");
        EXPECT_EQ(index.Index().Day, c.Day);
        EXPECT_EQ(index.Index().Month, c.Month);
        EXPECT_EQ(index.YearIndex(), c.YearIndex);
        // The item stores surnames as 1, yet the box is off and disabled, because the setting does
        // not apply to a last-edited index.
        EXPECT_FALSE(index.Index().Surnames);
        EXPECT_FALSE(index.SurnamesEnabled());
        EXPECT_EQ(index.CanOK(), c.CanOK);
    }
}

TEST_F(CustomIndexDialogModel, KeepsWhatTheDialogDoesNotOffer) {
    // An events-by-date index keeps its type and its own values.
    CCustomIndexDialogModel& index =
        Load("<item t='Custom Index' st='3'><title>T</title><url>u</url>"
             "<event-types><v>Birth</v></event-types><primary-only>1</primary-only></item>");
    // Type 3 is not among the types in the dialog's list, so no entry is selected. OK must still
    // leave the type and its elements alone and write only the new title.
    EXPECT_EQ(index.TypeListIndex(), -1);
    index.Frame().Title = "By date";
    index.OK();
    EXPECT_EQ(Saved(), "<item t=\"Custom Index\" st=\"3\"><title>By date</title><url>u</url>"
                       "<event-types><v>Birth</v></event-types><primary-only>1</primary-only>"
                       "</item>");

    // Without the project's flags the stored flag and an unknown include choice stay.
    context.Flags = [] { return std::vector<ItemDialogFlag>{}; };
    // An empty flag list means the stored flag cannot be checked, so "Living" does not block OK
    // here. With a project that does have flags, an unknown one blocks it, as the next test shows.
    CCustomIndexDialogModel& flag =
        Load("<item t='Custom Index' st='0'><title>T</title><url>u</url><item-class>content "
             "item</item-class><flag-label>Living</flag-label><flag-include>2</flag-include>"
             "<flag-values>Y</flag-values></item>");
    EXPECT_EQ(flag.Frame().ItemClass, "Content Item");
    // The stored choice 2 is neither of the two offered, so nothing is selected. That is no
    // obstacle to OK, and the 2 is written back. The item class, in contrast, is matched without
    // regard to case and shown in its standard spelling.
    EXPECT_EQ(flag.IncludeIndex(), -1);
    EXPECT_TRUE(flag.CanOK());
    flag.OK();
    EXPECT_NE(Saved().find("<flag-label>Living</flag-label><flag-include>2</flag-include>"),
              std::string::npos);
}

TEST_F(CustomIndexDialogModel, UnknownFlagAndCancel) {
    CCustomIndexDialogModel& index =
        Load("<item t='Custom Index' st='0'><title>T</title><url>u</url>"
             "<flag-label>Gone</flag-label><flag-values>Y</flag-values></item>");
    // Shown as stored, but OK waits for one of the project's flags.
    EXPECT_EQ(index.Index().FlagIndex, 3);
    EXPECT_EQ(index.Missing(), "The project has no flag \"Gone\": choose one of its flags.");
    // Taken before the edits, so that the last check proves that Cancel leaves the item as it was,
    // although both a flag and a title were changed in the model.
    const std::string before = Saved();
    index.SetFlagIndex(2);
    index.Frame().Title = "Changed";
    index.Cancel();
    EXPECT_EQ(index.ReturnCode(), CItemDialogModel::ReturnCancel);
    EXPECT_EQ(Saved(), before);
}

TEST_F(CustomIndexDialogModel, FindPersonFillsTheId) {
    // Stands in for the person search dialog. The number it returns becomes the text of the
    // subject id, and FindPerson reports that a person was found.
    context.SearchByName = [] { return 77; };
    CCustomIndexDialogModel& index = Load("<item t='Custom Index' st='2'><title>T</title></item>");
    EXPECT_TRUE(index.FindPerson());
    EXPECT_EQ(index.Index().SubjectId, "77");
}

} // namespace
