/*
 * Covers three text helpers: one finds the first level at which a list of fields changes, one
 * splits a heading into full and short form, and one applies a named text filter. CSubFieldCompare
 * remembers the previous call, so the order of the calls in its test matters. The other two tests
 * take each table row on its own. Letters outside ASCII appear in all three, because case and
 * length must be handled by character and not by byte.
 */
#include "foundation/CFullAndAbbreviation.h"
#include "foundation/CSubFieldCompare.h"
#include "foundation/CodeBase.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

namespace {

TEST(CSubFieldCompare, ReportsTheFirstChangedLevel) {
    CSubFieldCompare compare;
    compare.Levels(3);
    using V = std::vector<std::string>;
    // Nothing is stored yet, so the first call reports level 0. The next one differs only in Dover
    // and Deal, which is level 2, since case is ignored.
    EXPECT_EQ(compare.FirstChange(V{"England", "Kent", "Dover"}, 3), 0);
    EXPECT_EQ(compare.FirstChange(V{"ENGLAND", "Kent", "Deal"}, 3), 2);
    EXPECT_EQ(compare.FirstChange(V{"England", "Sussex", "Rye"}, 3), 1);
    EXPECT_EQ(compare.FirstChange(V{"England", "Sussex", "Rye"}, 3), -1);
    // Every changed level is stored, not only the first.
    EXPECT_EQ(compare.FirstChange(V{"Wales", "Gwent", "Usk"}, 3), 0);
    EXPECT_EQ(compare.FirstChange(V{"Wales", "Gwent", "Usk"}, 3), -1);
    // Case alone is no change, for accented letters too.
    EXPECT_EQ(compare.FirstChange(V{U(u8"ÉIRE"), U(u8"Dún"), "x"}, 3), 0);
    EXPECT_EQ(compare.FirstChange(V{U(u8"éire"), U(u8"DÚN"), "X"}, 3), -1);

    compare.Reset();
    EXPECT_EQ(compare.FirstChange(V{"England", "Kent"}, 2), 0);
    // The call before stored only two levels. Those still match, so the new third level is the
    // first change.
    EXPECT_EQ(compare.FirstChange(V{"England", "Kent", "Dover"}, 3), 2);
    // Count 0 returns -1 and makes the next call a first call.
    EXPECT_EQ(compare.FirstChange(V{}, 0), -1);
    EXPECT_EQ(compare.FirstChange(V{"England", "Kent", "Dover"}, 3), 0);
}

TEST(CFullAndAbbreviation, Load) {
    struct Case {
        std::string text;
        int parts;
        std::string full, abbreviation;
    };
    // The result is the number of parts used, at most 2, so C is dropped. Without a second part
    // the short form is the first 3 characters. These are not bytes: the three Chinese characters
    // take nine bytes and stay whole.
    const Case cases[] = {
        {"Haplogroup||HG", 2, "Haplogroup", "HG"},
        {"Haplogroup", 1, "Haplogroup", "Hap"},
        {"", 0, "", ""},
        {"A||B||C", 2, "A", "B"},
        {"  Haplogroup  ||  HG ", 2, "Haplogroup", "HG"},
        {U(u8"Ĥaplogruppe"), 1, U(u8"Ĥaplogruppe"), U(u8"Ĥap")}, // never cuts a character
        {U(u8"單倍群"), 1, U(u8"單倍群"), U(u8"單倍群")},
    };
    for (const auto& c : cases) {
        // A new object for each row keeps one heading from affecting the next.
        CFullAndAbbreviation header;
        EXPECT_EQ(header.Load(c.text, 3), c.parts) << c.text;
        EXPECT_EQ(header.Full(), c.full) << c.text;
        EXPECT_EQ(header.Abbreviation(), c.abbreviation) << c.text;
    }
}

TEST(TextFilterMatch, OperatorsIgnoreCaseOfTheTexts) {
    struct Case {
        std::string value, op, operand;
        bool match;
    };
    // Texts are compared without case, but operator names must match exactly: contains in lower
    // case gives false, like an unknown operator. Every text contains the empty string, so
    // Contains matches it and Does Not Contain fails. The is-empty operators ignore the operand.
    // The sharp s is not treated as SS.
    const Case cases[] = {
        {"Baptised at home", "Contains", "HOME", true},
        {"Baptised at home", "Ends With", "home", true},
        {"Baptised at home", "Starts With", "bap", true},
        {"Baptised at home", "Ends With", "bap", false},
        {"Baptised at home", "Does Not Contain", "church", true},
        {"Baptised at home", "Does Not Contain", "", false},
        {"Baptised at home", "Contains", "", true},
        {"Baptised at home", "Starts With", "", true},
        {"abc", "Starts With", "abcd", false},
        {"Home", "Equals", "HOME", true},
        {"Home", "Does Not Equal", "HOME", false},
        {"Home", "Does Not Equal", "House", true},
        {"   ", "Is Empty", "anything", true},
        {"\t", "Is Empty", "", false}, // only blanks are trimmed
        {"x", "Is Not Empty", "", true},
        {"", "Is Not Empty", "x", false},
        {"Baptised at home", "contains", "home", false},
        {"Baptised at home", "Like", "home", false},
        {U(u8"Getauft in MÜNCHEN"), "Ends With", U(u8"münchen"), true},
        {U(u8"ÉGLISE Saint-Étienne"), "Starts With", U(u8"église"), true},
        {U(u8"在東京出生"), "Contains", U(u8"東京"), true},
        {U(u8"Straße"), "Ends With", "SSE", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodeBase::TextFilterMatch(c.value, c.op, c.operand), c.match)
            << c.value << " " << c.op << " " << c.operand;
}

} // namespace
