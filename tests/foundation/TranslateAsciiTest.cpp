#include "foundation/collation/CTranslateAscii.h"
#include "foundation/collation/CollationText.h"
#include "tests/support/IdentityCollation.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::u16string Codes(std::initializer_list<int> units) {
    std::u16string text;
    for (int unit : units)
        text += static_cast<char16_t>(unit);
    return text;
}

TEST(TranslateAscii, IdentityTableKeysAreTheTextItself) {
    const CTranslateAscii table = IdentityCollation();
    EXPECT_EQ(table.SortKey(u"Smith, Anna é"), u"Smith, Anna é");
    // The seven letters above U+00FF take their Windows-1252 codes; others pass unchanged.
    EXPECT_EQ(table.SortKey(u"Œuvre"), Codes({140, 'u', 'v', 'r', 'e'}));
    EXPECT_EQ(table.SortKey(u"ŠšŸŽžœ"), Codes({138, 154, 159, 142, 158, 156}));
    EXPECT_EQ(table.SortKey(u"a\u4E2D"), u"a\u4E2D");
    EXPECT_EQ(table.SecondaryKey(u"Ann"), u"555");
    EXPECT_EQ(table.IndexLetter(u""), u" ");
    EXPECT_EQ(table.IndexLetter(u"smith"), u"s");
    EXPECT_EQ(table.IndexLetter(u"Œuvre"), u"Œ");
    EXPECT_EQ(table.IndexLetter(u"\u4E2D"), u"\u4E2D"); // no code: its own letter
}

TEST(TranslateAscii, ExpansionsLengthenOnlyThePrimaryKey) {
    CTranslateAscii table = IdentityCollation();
    table.AddAsMultiple(198, u"AE"); // Æ sorts as A and E
    const std::u16string key = table.SortKey(u"Æble");
    EXPECT_EQ(key, u"AEble");
    EXPECT_EQ(table.SecondaryKey(u"Æble"), u"5555");
    EXPECT_EQ(table.Compare(u"Æble", u"AEble", false), 0);
}

TEST(TranslateAscii, ReplacementsRunBeforeExpansionsAndWeights) {
    CTranslateAscii table = IdentityCollation();
    table.SetWeight('c', 1);
    table.AddReplacement(u"Mc", u"Mac");
    table.AddReplacement(u"", u"x"); // an empty text changes nothing
    EXPECT_EQ(table.SortKey(u"McDonald"), table.SortKey(u"MacDonald"));
    EXPECT_EQ(table.SecondaryKey(u"McDonald"), table.SecondaryKey(u"MacDonald"));
    EXPECT_EQ(table.Compare(u"McDonald", u"MacDonald", false), 0);
    EXPECT_EQ(table.IndexLetter(u"Mc"), u"M");
}

TEST(TranslateAscii, BuildingOperationsFollowTheCounter) {
    CTranslateAscii table;
    table.Clear();
    table.AddChar('b');     // order 0
    table.AddCodes(65, 90); // A..Z take 1..26
    table.AddSame('a');     // order of Z, filed under b
    table.AddAsMultiple(198, u"AE");
    table.AddOtherCodes(); // b had 0 and counts as unset
    const std::u16string key = table.SortKey(u"Zab");
    EXPECT_EQ(key[0], 26);
    EXPECT_EQ(key[1], 26);
    EXPECT_GT(key[2], 27); // b received a fresh value at the end of the order
    EXPECT_EQ(table.IndexLetter(u"a"), u"b");
    EXPECT_EQ(table.Translate(u"Æ"), Codes({27}));                  // no expansion in Translate
    EXPECT_EQ(table.SortKey(std::u16string(1, u'\0')), Codes({0})); // code 0 never touched
}

TEST(TranslateAscii, OutOfRangeCallsAndOverflowingListsAreIgnored) {
    CTranslateAscii table = IdentityCollation();
    table.SetWeight('a', 10);
    table.SetWeight('a', -1);
    table.SetWeight('b', 0);
    table.AddCodes(-1, 300);
    table.AddChar(256);
    table.SetSame('a', 999);
    EXPECT_EQ(table.SecondaryKey(u"ab"), u"50");
    for (int i = 0; i < 32; ++i)
        table.AddAsMultiple(1 + i, u"xy");
    table.AddAsMultiple('Q', u"KW"); // the 33rd: ordered, not expanded
    EXPECT_EQ(table.SortKey(u"Q").size(), 1u);
    EXPECT_EQ(table.SortKey(u"Q"), Codes({256 + 32}));
    EXPECT_EQ(table.SortKey(u"\x01").size(), 2u);
}

// A table that files every Latin letter outside Windows-1252 under its plain letter needs far
// more than 32 replacements; they all work, each on what the ones before it left.
TEST(TranslateAscii, ManyReplacementsAllWork) {
    CTranslateAscii table = IdentityCollation();
    for (char16_t letter = u'\u0100'; letter < u'\u0100' + 64; ++letter)
        table.AddReplacement(std::u16string(1, letter), u"x");
    table.AddReplacement(u"xx", u"y");
    EXPECT_EQ(table.SortKey(u"a\u013Fb"), u"axb");   // the 64th
    EXPECT_EQ(table.SortKey(u"\u0100\u0101"), u"y"); // the 65th on the 1st and 2nd
    EXPECT_EQ(table.SecondaryKey(u"\u013F"), u"5");
    EXPECT_EQ(table.IndexLetter(u"\u013Fb"), u"x");
    EXPECT_EQ(table.SortKey(u"xx"), u"y"); // a text with none of the letters is replaced too
    for (std::size_t i = 65; i < CTranslateAscii::MaxReplacements; ++i)
        table.AddReplacement(u"q", u"r");
    table.AddReplacement(u"b", u"c"); // one too many
    EXPECT_EQ(table.SortKey(u"qb"), u"rb");
}

TEST(TranslateAscii, CompareUsesUnsignedUnitsAndOneUnitCapitals) {
    const CTranslateAscii table = IdentityCollation();
    struct Case {
        std::u16string a, b;
        bool ignoreCase;
        int expected;
    };
    const Case cases[] = {
        {u"smith", u"SMITH", true, 0},
        {u"smith", u"SMITH", false, 1}, // lower-case codes follow upper-case ones
        {u"SMITH", u"SMITHSON", false, -1},
        {u"\uFF21", u"Z", false, 1}, // above 0x7FFF still sorts after
        {u"straße", u"STRASSE", true, 1},
        {u"same", u"same", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.Compare(c.a, c.b, c.ignoreCase), c.expected)
            << CollationText::ToUtf8(c.a) << " / " << CollationText::ToUtf8(c.b);
}

TEST(TranslateAscii, EmptyTableGivesZeroUnits) {
    CTranslateAscii table;
    EXPECT_EQ(table.SortKey(u"ab"), Codes({0, 0}));
    EXPECT_EQ(table.IndexLetter(u"ab"), Codes({0}));
}

TEST(CollationText, ConversionAndUpperCasingKeepUnits) {
    EXPECT_EQ(CollationText::Upper(u"straße œ ÿ"), u"STRAßE Œ Ÿ");
    const std::string text = "Ann \xF0\x9F\x98\x80 é";
    EXPECT_EQ(CollationText::ToUtf16(text).size(), 8u);
    EXPECT_EQ(CollationText::ToUtf8(CollationText::ToUtf16(text)), text);
    EXPECT_EQ(CollationText::ToUtf8(Codes({0xD800, 'a'})), "\xEF\xBF\xBD"
                                                           "a");
}

} // namespace
