/*
 * Tests flag filtering from the bare comparison up to filters read from XML items. The first tests
 * work on strings alone: whether a value passes a list, and which text a definition gives for a
 * value. The ItemFilterTest cases parse a small document, give its item to GetFlagFilter, and then
 * test people of the privacy project. The filter reads through the loader it was given, so a
 * person has to be loaded before TestCurrentPerson.
 */
#include "foundation/XML_Utilities.h"
#include "narrative/CQVFlagFilterFromXML.h"
#include "narrative/CTMGFlagDefinition.h"
#include "narrative/CTMGFlagFilter.h"
#include "platform/base/QVError.h"
#include "tests/narrative/PrivacyProject.h"
#include "tmg/CTMGPersonLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row: the filter's mode and its list of accepted or refused characters, the value tried, and
// the expected answer.
struct PassCase {
    bool include;
    const char* values;
    const char* value;
    bool passes;
};

TEST(FlagFilter, PassTable) {
    // Only the first character of a value counts, and by case: "Yes" passes a list of Y, "y" does
    // not. An empty value is in no list, so Include refuses it and Exclude lets it through, even
    // when the list is empty too. The rows with Ω against "?" and é against "e" make sure that
    // characters are not flattened to a substitute before they are compared.
    const std::vector<PassCase> cases = {
        {true, "YN", "Y", true},  {true, "YN", "N", true},      {true, "YN", "?", false},
        {true, "YN", "y", false}, {true, "YN", "", false},      {false, "YN", "Y", false},
        {false, "YN", "?", true}, {false, "YN", "y", true},     {true, "", "Y", false},
        {true, "", "", false},    {false, "", "Y", true},       {false, "", "", true},
        {true, " ", " ", true},   {true, " ", "", false},       {false, " ", "", true},
        {true, "Y", "Yes", true}, {true, "é", "é", true},       {true, "é", "e", false},
        {true, "Ω", "Ω", true},   {true, "Ω", "?", false},      {false, "Ω", "Ω", false},
        {false, "Ω", "Ψ", true},  {true, "\x7f", "\x7f", true},
    };
    CTMGFlagFilter filter;
    EXPECT_FALSE(filter.Test("Y")); // a new filter includes nothing
    // One filter serves all rows, so SetFilter must replace both the mode and the list of the row
    // before.
    for (const PassCase& c : cases) {
        filter.SetFilter("PRIVATE", c.include, c.values);
        EXPECT_EQ(filter.Test(c.value), c.passes) << (c.include ? "Include \"" : "Exclude \"")
                                                  << c.values << "\" with \"" << c.value << "\"";
    }
    EXPECT_EQ(filter.FlagField(), "PRIVATE");
    filter.Clear();
    EXPECT_EQ(filter.FlagField(), "");
    EXPECT_TRUE(filter.Include());
}

struct LookupCase {
    const char* definition;
    const char* value;
    const char* text;
};

TEST(FlagDefinition, LooksUpTheTextOfAValue) {
    // Definitions are read as pairs of value and text, with blanks around each part dropped. A
    // value that is not listed comes back unchanged, while a listed value without a text, as N in
    // "Y,Yes,N", gives an empty string. A comma after a backslash does not split, and the
    // backslash stays in the text.
    const std::vector<LookupCase> cases = {
        {" Y , Yes , N , No ", "Y", "Yes"},
        {" Y , Yes , N , No ", "N", "No"},
        {" Y , Yes , N , No ", "?", "?"},
        {" Y , Yes , N , No ", "y", "y"},
        {"Y,Yes,N", "N", ""},
        {"Y,Yes\\, indeed,N,No", "Y", "Yes\\, indeed"},
        {"Y,Yes\\, indeed,N,No", "N", "No"},
        {"Yellow,Sunny,N,No", "Y", "Sunny"}, // a value counts by its first character
        {"Y,Yes,,Nothing,N,No", "N", "No"},  // an empty value keeps the pairs in step
        {"Y,Yes", "", ""},
    };
    for (const LookupCase& c : cases) {
        CTMGFlagDefinition definition;
        definition.Load(c.definition);
        EXPECT_EQ(definition.Lookup(c.value), c.text)
            << "\"" << c.definition << "\" with \"" << c.value << "\"";
    }
}

TEST(FlagDefinition, SixtyFourPairsAtMostAndTheLastTextTakesTheRest) {
    // 26 capitals, 26 small letters, 10 digits and 4 signs make 66 keys, two more than a
    // definition holds.
    const std::string keys = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%";
    std::string text;
    for (size_t i = 0; i < keys.size(); ++i)
        text += std::string(i ? "," : "") + keys[i] + ",t" + std::to_string(i);
    CTMGFlagDefinition definition;
    definition.Load(text);
    EXPECT_EQ(definition.Count(), 64);
    EXPECT_EQ(definition.Lookup("A"), "t0");
    EXPECT_EQ(definition.Lookup("9"), "t61");
    // "#" has index 63 and so is the last pair that fits. Its text runs to the end of the string,
    // and "$" therefore is no key and comes back as itself.
    EXPECT_EQ(definition.Lookup("#"), "t63,$,t64,%,t65");
    EXPECT_EQ(definition.Lookup("$"), "$");
}

// A user item with a flag test, inside a property as the Site Definition File holds it.
class ItemFilterTest : public testing::Test {
protected:
    void SetUp() override { persons.OpenTable(project.Db); }

    XmlNode Item(const std::string& children) {
        // The document is kept in a member so that it outlives this call, as the returned node
        // belongs to it.
        document = XML_Utilities::XML_LoadString(
            "<values><s><n>Flags</n><p><n>Flag Events</n><item t=\"Flag Event\">" + children +
            "</item></p></s></values>");
        return document.Root().SelectSingleNode("//item");
    }
    // Which of people 1, 5 and 12 (flags N, Y and y) pass.
    std::string Passing(CQVFlagFilterFromXML& filter) {
        // Numbers are written in the order tried, each followed by a blank, so people 1 and 12
        // give "1 12 ".
        std::string passing;
        for (int32_t person : {1, 5, 12}) {
            EXPECT_TRUE(persons.LoadPerson(person));
            if (filter.TestCurrentPerson())
                passing += std::to_string(person) + " ";
        }
        return passing;
    }

    PrivacyProject project;
    CTMGPersonLoader persons;
    XmlDocument document;
};

TEST_F(ItemFilterTest, IncludeExcludeAndAcceptAll) {
    struct Case {
        const char* include;
        const char* passing;
    };
    // "1" includes and "2" accepts everybody; whatever else is tried here, even an empty or
    // unreadable setting, works as Exclude. With Y excluded, person 1 with N and person 12 with y
    // pass.
    for (const Case& c : {Case{"1", "5 "}, Case{"0", "1 12 "}, Case{"", "1 12 "},
                          Case{"x", "1 12 "}, Case{"2", "1 5 12 "}}) {
        CQVFlagFilterFromXML filter(project.Db);
        // The label is given in small letters to show that it is matched without regard to case.
        ASSERT_TRUE(filter.GetFlagFilter(Item("<flag-label>private</flag-label><flag-include>" +
                                              std::string(c.include) +
                                              "</flag-include><flag-values>Y</flag-values>"),
                                         persons));
        EXPECT_EQ(Passing(filter), c.passing) << "flag-include " << c.include;
        // Accepting everybody needs no flag, so that filter has no field name.
        EXPECT_EQ(filter.FlagField(), std::string(c.include) == "2" ? "" : "PRIVATE");
    }
}

TEST_F(ItemFilterTest, TheFieldNameServesAsLabelAndTheValueIsKept) {
    CQVFlagFilterFromXML filter(project.Db);
    ASSERT_TRUE(
        filter.GetFlagFilter(Item("<flag-label>PUBLISH</flag-label><flag-include>1</flag-include>"
                                  "<flag-values>Y</flag-values>"),
                             persons));
    EXPECT_EQ(filter.FlagField(), "PUBLISH");
    ASSERT_TRUE(persons.LoadPerson(2));
    EXPECT_TRUE(filter.TestCurrentPerson());
    // TestCurrentPerson keeps the value it read, so it can be fetched after the test.
    EXPECT_EQ(filter.FlagValue(), "Y");
    // The loaded person is tested even when the loader's table has moved on since.
    (void)persons.GetChildren(-1);
    ASSERT_TRUE(persons.LoadPerson(4));
    (void)persons.GetChildren(-1);
    EXPECT_FALSE(filter.TestCurrentPerson());
    EXPECT_EQ(filter.FlagValue(), "N");
    // TestValue tests the given text instead of the loaded person and also replaces the kept
    // value: person 4 has N, yet "Y" is kept afterwards.
    EXPECT_TRUE(filter.TestValue("Y"));
    EXPECT_EQ(filter.FlagValue(), "Y");
}

TEST_F(ItemFilterTest, AnyPersonTableFieldCanBeTested) {
    CQVFlagFilterFromXML filter(project.Db);
    // Living is matched against two characters, so a person passes with either Y or "?".
    ASSERT_TRUE(
        filter.GetFlagFilter(Item("<flag-label>Living</flag-label><flag-include>1</flag-include>"
                                  "<flag-values>Y?</flag-values>"),
                             persons));
    std::string passing;
    for (int32_t person : {1, 3, 4, 6, 7}) {
        ASSERT_TRUE(persons.LoadPerson(person));
        if (filter.TestCurrentPerson())
            passing += std::to_string(person) + " ";
    }
    EXPECT_EQ(passing, "3 4 7 ");
}

TEST_F(ItemFilterTest, NoLabelMeansNoFilterAndAnUnknownLabelIsAnError) {
    CQVFlagFilterFromXML filter(project.Db);
    // A missing label is not an error: the call only reports that there is no filter.
    EXPECT_FALSE(filter.GetFlagFilter(Item("<title>All</title>"), persons));
    ASSERT_TRUE(persons.LoadPerson(5));
    EXPECT_FALSE(filter.TestCurrentPerson()); // an item without a test passes nobody
    try {
        // A label that matches nothing throws, and the message names the label and the item's
        // title so that a user can find the entry.
        filter.GetFlagFilter(Item("<title>Emigrants</title><flag-label>Nope</flag-label>"),
                             persons);
        ADD_FAILURE() << "no error";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), -210);
        EXPECT_EQ(e.Description(), "Invalid Flag Label 'Nope' in Flag Events entry Emigrants");
        EXPECT_NE(e.Source().find("CQVFlagFilterFromXML.GetFlagFilter"), std::string::npos);
    }
}

} // namespace
