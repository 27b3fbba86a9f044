#include "foundation/CStrings.h"
#include "foundation/TextToolkit.h"
#include "narrative/CTMGSVAge.h"
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVDate.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/NarrativeText.h"
#include "tests/tmg/TestProject.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTag.h"

#include "NarrativeTestSite.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

const std::string NameEnd(1, NarrativeText::NameEnd);

// A sentence as a page shows it: without marker characters, blanks collapsed.
std::string Finished(const std::string& text) {
    static const CStrings strings;
    return strings.CollapseBlanks(strings.RemoveCodesUpTo(text, 6));
}

CTMGTag TagOn(const std::string& date, int32_t per1 = 0, int32_t per2 = 0) {
    CTMGTag tag;
    tag.TagDate = date;
    tag.Per1 = per1;
    tag.Per2 = per2;
    return tag;
}

class DateHandlerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(personDate.CompileDateTemplate("Aaaa d Mmmm yyyy")); }
    NarrativeTestSite site;
    CTMGDate personDate;
};

TEST_F(DateHandlerTest, ValuesAndLeadInsByVariableAndDate) {
    CTMGSVDate dates(site.Sdf(), personDate);
    const std::string missing = " (date unknown) ";
    struct Case {
        const char* variable;
        const char* date;
        bool conditional;
        const char* value;
        const char* leadIn;
    } cases[] = {
        // plain dates: the preposition follows what is known of the date
        {"D", "119000305030000000000", false, "5 March 1900", " on "},
        {"D", "119000300030000000000", false, "March 1900", " in "},
        {"D", "119000000030000000000", false, "1900", " in "},
        // qualified and range dates: no preposition, or that of an either-or date
        {"D", "119000305000000000000", false, "before 5 March 1900", " "},
        {"D", "119000000020000000001", false, "circa 1900?", " "},
        {"D", "119000000051910000000", false, "between 1900 and 1910", " "},
        {"D", "119000305061901000000", false, "5 March 1900 or 1901", " on "},
        {"D", "117050210130000000000", false, "10 February 1704/5", " on "},
        // free text and the empty date
        {"D", "0about the time of the flood", false, "about the time of the flood", " "},
        {"D", "100000000030000000000", false, missing.c_str(), " in "},
        {"D", "100000000030000000000", true, "", " in "},
        {"d", "119000305030000000000", false, "5 March 1900", " on "},
        // DD adds the weekday to a full date only
        {"DD", "119000305030000000000", false, "Monday, 5 March 1900", " on "},
        {"DD", "119000305000000000000", false, "before 5 March 1900", " "},
        {"DD", "119000000030000000000", false, "1900", " in "},
        {"DD", "100000000030000000000", false, missing.c_str(), " in "},
        // years only
        {"Y", "119000305030000000000", false, "1900", " "},
        {"YEAR", "119000000061910000000", false, "1900|1910", " "},
        {"Y", "119000000051910000000", false, "1900-1910", " "},
        {"Y", "100000000030000000000", false, missing.c_str(), " "},
        {"Y", "0some day", true, "", " "},
        // the first year of the decade
        {"QV-DECADE", "119870614030000000000", false, "1980", " "},
        {"QV-DECADE", "119000000030000000000", false, "1900", " "},
        {"QV-DECADE", "100000000030000000000", false, missing.c_str(), " "},
        {"QV-DECADE", "0no year", true, "", " "},
    };
    const auto names = dates.GetVariables();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " " + c.date);
        const CTMGTag tag = TagOn(c.date);
        int16_t index = -1;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == Ascii::Upper(c.variable))
                index = static_cast<int16_t>(i);
        EXPECT_EQ(dates.GetValue(&tag, c.variable, index, c.conditional, false), c.value);
        EXPECT_EQ(dates.GetPrefix(), c.leadIn);
    }
}

TEST_F(DateHandlerTest, PrepositionsComeFromTheSiteAndBlankOnesGiveOneBlank) {
    site.Sdf().SetValue("Date Strings 1.Preposition Before a Day", "am");
    site.Sdf().SetValue("Date Strings 1.Preposition Before a Month", "  ");
    site.Sdf().SetValue("Date Strings 1.Missing Date String", "(?)");
    CTMGSVDate dates(site.Sdf(), personDate);
    const CTMGTag day = TagOn("119000305030000000000");
    EXPECT_EQ(dates.GetValue(&day, "D", 0, false, false), "5 March 1900");
    EXPECT_EQ(dates.GetPrefix(), " am ");
    const CTMGTag month = TagOn("119000300030000000000");
    dates.GetValue(&month, "D", 0, false, false);
    EXPECT_EQ(dates.GetPrefix(), " ");
    EXPECT_EQ(dates.GetValue(nullptr, "D", 0, false, false), " (?) ");
}

TEST_F(DateHandlerTest, InASentenceTheGroupTakesThePrepositionOrIsDropped) {
    auto dispatcher = std::make_shared<CTMGSVD>();
    dispatcher->AddHandler(std::make_shared<CTMGSVDate>(site.Sdf(), personDate));
    CTMGSentenceFormat engine;
    engine.SetDispatcher(dispatcher.get());
    const auto sentence = [&](const std::string& date, const std::string& text) {
        CTMGTag tag = TagOn(date);
        tag.Sentence = text;
        return Finished(engine.FormatTag(tag, nullptr, false));
    };
    EXPECT_EQ(sentence("119000305030000000000", "Born <[D]>"), "Born on 5 March 1900.");
    EXPECT_EQ(sentence("119000000030000000000", "Born <[D]>"), "Born in 1900.");
    EXPECT_EQ(sentence("119000000040000000000", "Born <[D]>"), "Born after 1900.");
    EXPECT_EQ(sentence("100000000030000000000", "Born <[D]>"), "Born.");
    EXPECT_EQ(sentence("100000000030000000000", "Born [D]"), "Born (date unknown).");
}

// People of the family fixture: 1 born 12 Mar 1850, died 5 Jan 1920; 2 born 20 Nov 1855;
// 8 born 15 Jun 1885 with no death date; 27 is in another data set.
class AgeHandlerTest : public testing::Test {
protected:
    void SetUp() override {
        project.Attach(db);
        ASSERT_TRUE(db.OpenDataset());
        db.DSID = 1;
        people.OpenTable(db);
        subject.OpenTable(db);
        ASSERT_TRUE(personDate.CompileDateTemplate("Aaaa d Mmmm yyyy"));
        personDate.SetLifespanOption(1);
        personDate.SetLifespanFormat(1);
        ages = std::make_unique<CTMGSVAge>(site.Sdf(), personDate, people, [this](int32_t person) {
            return limited.count(person) > 0;
        });
    }
    std::string Value(const CTMGTag& tag, const std::string& variable, bool conditional = false) {
        const auto names = ages->GetVariables();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == variable)
                return ages->GetValue(&tag, variable, static_cast<int16_t>(i), conditional, false);
        ADD_FAILURE() << variable;
        return {};
    }
    void Context(const CTMGTag& tag, int32_t person) {
        ASSERT_TRUE(subject.LoadPerson(person));
        ages->SetContext(&tag, &subject, nullptr);
    }

    TestProject project{TestProject::Family()};
    CTMGDB db;
    CTMGPersonLoader people;
    CTMGPersonLoader subject;
    NarrativeTestSite site;
    CTMGDate personDate;
    std::set<int32_t> limited;
    std::unique_ptr<CTMGSVAge> ages;
};

TEST_F(AgeHandlerTest, AgesOfEachPrincipalInYearsAndExactly) {
    // A marriage of 1 and 2 on 3 April 1880.
    const CTMGTag marriage = TagOn("118800403030000000000", 1, 2);
    const std::string missing = " (age unknown) ";
    struct Case {
        int32_t subject;
        const char* variable;
        const char* value;
    } cases[] = {
        {1, "A", "30"},
        {1, "AO", "24"},
        {2, "A", "24"},
        {2, "AO", "30"},
        {7, "A", "30"}, // someone else's page: "this" is the first principal
        {2, "A1", "30"},
        {1, "A2", "24"},
        {1, "AE", "30 years and 22 days"},
        {1, "A1E", "30 years and 22 days"},
        {1, "AOE", "24 years, 4 months and 14 days"},
        {2, "AE", "24 years, 4 months and 14 days"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " for " + std::to_string(c.subject));
        Context(marriage, c.subject);
        EXPECT_EQ(Value(marriage, c.variable), c.value);
        EXPECT_EQ(ages->GetPrefix(), " at age ");
    }
    // Without a second principal the other person's age is missing.
    const CTMGTag single = TagOn("118800403030000000000", 1, 0);
    Context(single, 1);
    EXPECT_EQ(Value(single, "A2"), missing);
    EXPECT_EQ(Value(single, "AO"), missing);
    EXPECT_EQ(Value(single, "AO", true), "");
}

TEST_F(AgeHandlerTest, ExactAgesJoinTheirUnits) {
    // Person 1 was born 12 March 1850.
    struct Case {
        const char* date;
        const char* value;
    } cases[] = {
        {"118800312030000000000", "30 years"},
        {"118510313030000000000", "1 year and 1 day"},
        {"118800512030000000000", "30 years and 2 months"},
        {"118800413030000000000", "30 years, 1 month and 1 day"},
        {"118500317030000000000", "5 days"},
        {"118500412030000000000", "1 month"},
        {"118500000030000000000", ""}, // a year only: no exact age
        {"118490000030000000000", ""}, // before the birth
        {"0some day", ""},             // free text
    };
    const CTMGTag tag = TagOn("100000000030000000000", 1);
    Context(tag, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(ages->PersonAge(c.date, 1, true), c.value);
    }
}

TEST_F(AgeHandlerTest, WholeYearsOfQualifiedAndIrregularDates) {
    const CTMGTag tag = TagOn("100000000030000000000", 8);
    Context(tag, 1);
    // Person 8 (born 15 June 1885) is not the subject: the shared loader finds the birth.
    EXPECT_EQ(ages->PersonAge("119000615030000000000", 8, false), "15");
    EXPECT_EQ(ages->PersonAge("119000614030000000000", 8, false), "14");
    // A month is enough when it is not the birth month; qualified dates give no age.
    EXPECT_EQ(ages->PersonAge("119000700030000000000", 8, false), "15");
    EXPECT_EQ(ages->PersonAge("119000600030000000000", 8, false), "");
    EXPECT_EQ(ages->PersonAge("119000000030000000000", 8, false), "");
    EXPECT_EQ(ages->PersonAge("119000701020000000000", 8, false), ""); // circa
    EXPECT_EQ(ages->PersonAge("119000701040000000000", 8, false), ""); // after
    EXPECT_EQ(ages->PersonAge("119000701051901000000", 8, false), ""); // between
    EXPECT_EQ(ages->PersonAge("0in the war", 8, false), "");
    EXPECT_EQ(ages->PersonAge("118851201030000000000", 8, false), "");   // age 0
    EXPECT_EQ(ages->PersonAge("119000615030000000000", 999, false), ""); // nobody
    // The missing text stands in outside a conditional group.
    const CTMGTag infant = TagOn("118851201030000000000", 8);
    EXPECT_EQ(Value(infant, "A1"), " (age unknown) ");
    EXPECT_EQ(Value(infant, "A1", true), "");
}

TEST_F(AgeHandlerTest, LifespansAndLimitedPeople) {
    const CTMGTag marriage = TagOn("118800403030000000000", 1, 8);
    Context(marriage, 1);
    EXPECT_EQ(Value(marriage, "LSP"), "(12 March 1850 - 5 January 1920)" + NameEnd);
    EXPECT_EQ(ages->GetPrefix(), " ");
    EXPECT_EQ(Value(marriage, "LSPO"), "(15 June 1885 - )" + NameEnd);
    EXPECT_EQ(Value(marriage, "LSP2"), "(15 June 1885 - )" + NameEnd);

    limited.insert(8);
    EXPECT_EQ(Value(marriage, "LSPO"), " (age unknown) ");
    EXPECT_EQ(Value(marriage, "LSPO", true), "");
    EXPECT_EQ(Value(marriage, "AO"), " (age unknown) ");
    EXPECT_EQ(ages->PersonAge("119000615030000000000", 8, false), "");
    EXPECT_EQ(Value(marriage, "A"), "30");
}

TEST_F(AgeHandlerTest, LifespanWithoutDatesIsOnlyTheMarker) {
    // Person 29 is deleted; give the handler a subject without dates instead.
    CTMGTag tag = TagOn("100000000030000000000", 1);
    ASSERT_TRUE(subject.LoadPerson(1));
    subject.PBirth = subject.PDeath = "100000000030000000000";
    ages->SetContext(&tag, &subject, nullptr);
    EXPECT_EQ(Value(tag, "LSP"), NameEnd);
    EXPECT_EQ(Value(tag, "LSP1", true), NameEnd);
}

TEST_F(AgeHandlerTest, ThroughTheDispatcherAsTheBuildRegistersThem) {
    auto dispatcher = std::make_shared<CTMGSVD>();
    auto shared = std::shared_ptr<CTMGSVAge>(ages.release());
    dispatcher->AddHandler(shared);
    dispatcher->AddHandler(std::make_shared<CTMGSVDate>(site.Sdf(), personDate));
    CTMGSentenceFormat engine;
    engine.SetDispatcher(dispatcher.get());
    CTMGTag tag = TagOn("118800403030000000000", 1, 2);
    tag.Sentence = "He married <[D]> <[A]> <[LSPO]>";
    ASSERT_TRUE(subject.LoadPerson(2));
    dispatcher->SetContext(&tag, &subject, nullptr);
    std::string text = engine.FormatTag(tag, &subject, false);
    EXPECT_EQ(Finished(text),
              "He married on 3 April 1880 at age 24 (12 March 1850 - 5 January 1920).");
}

} // namespace
