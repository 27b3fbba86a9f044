/*
 * Checks the CStrings methods that replace, split, clean and look up text, each against exact
 * results. The methods are called on one shared const object, and those with more than a single
 * result write into a string or vector owned by the caller, which several tests reuse on purpose
 * to show what happens to old contents. Many cases use accented, Cyrillic or East Asian text,
 * because positions and case folding must work on whole characters and not on UTF-8 bytes.
 */
#include "foundation/CStrings.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const CStrings strings;

TEST(CStrings, ReplaceCases) {
    struct Case {
        std::string text, find, replacement;
        int start, count;
        bool compareText;
        std::string out;
    };
    const int all = CStrings::AllMatches;
    // Start is counted from 1, and smaller values such as -5 act as 1. In the "abcabc" row the "b"
    // at 2 lies before start 3 and stays, while the one at 5 goes. An empty search text or a count
    // of 0 returns the text unchanged.
    const Case cases[] = {
        {"aXbxc", "x", "-", 1, all, true, "a-b-c"},
        {"aXbxc", "x", "-", 1, all, false, "aXb-c"},
        {"aXbxc", "x", "-", 1, 1, true, "a-bxc"},
        {"abcabc", "b", "", 3, all, false, "abcac"}, // text before start stays
        {"aaa", "aa", "b", 1, all, false, "ba"},     // matches do not overlap
        {"abc", "", "x", 1, all, false, "abc"},
        {"abc", "b", "x", 1, 0, false, "abc"},
        {"abc", "b", "x", -5, all, false, "axc"},
        {"ab", "b", "longer", 1, all, false, "alonger"},
        {"a.b.c", ".", "", 1, all, false, "abc"},
        // Characters, not bytes: start counts characters and case-blind search folds
        // accented letters, keeping the case of everything left untouched.
        {U(u8"éaéa"), "a", "-", 3, all, false, U(u8"éaé-")},
        {U(u8"ŠA"), U(u8"ša"), "x", 1, all, true, "x"},
        {U(u8"Ÿes ÿes"), U(u8"ÿES"), "y", 1, all, true, "y y"},
        {U(u8"ÉCOLE école"), U(u8"école"), "school", 1, all, true, "school school"},
        {U(u8"Straße STRASSE"), U(u8"straße"), "x", 1, all, true, "x STRASSE"},
        {U(u8"東京と京都"), U(u8"京"), "K", 1, all, false, U(u8"東KとK都")},
        // A byte search must not match inside a character: "\xA9" is the tail of é.
        {U(u8"é"), "\xA9", "x", 1, all, false, U(u8"é")},
        // Mappings that change a letter's byte length are left alone, so offsets hold.
        {U(u8"İstanbul"), "stan", "-", 1, all, true, U(u8"İ-bul")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strings.Replace(c.text, c.find, c.replacement, c.start, c.count, c.compareText),
                  c.out)
            << c.text << " / " << c.find;
}

TEST(CStrings, LowerCaseKeepsLengthAndCoversWindows1252Letters) {
    // İ stays: its lower-case form is shorter in UTF-8, and positions must not move.
    EXPECT_EQ(strings.LowerCase(U(u8"ÀÉÎÕÜ ŠŒŽŸ ÆØÅ Ğİ АБВ ΑΒΓ")),
              U(u8"àéîõü šœžÿ æøå ğİ абв αβγ"));
    EXPECT_EQ(strings.LowerCase("MiXeD 123"), "mixed 123");
    EXPECT_EQ(strings.LowerCase(U(u8"ß中")), U(u8"ß中"));
    // The literal is split because a hex escape takes every hex digit that follows, and "B" would
    // be read as part of it.
    std::string bad = "A\xFF"
                      "B";
    EXPECT_EQ(strings.LowerCase(bad), "a\xFF"
                                      "b");
}

TEST(CStrings, SplitInto) {
    std::vector<std::string> parts(4, "old");
    // Neighbouring and trailing delimiters produce empty parts, so this text has four. The return
    // value is the number of slots filled.
    EXPECT_EQ(strings.SplitInto("a,,b,", parts, ",", -1, true), 3);
    EXPECT_EQ(parts, (std::vector<std::string>{"a", "", "b", ""}));

    std::vector<std::string> three(3, "old");
    // The limit of 2 drops "c" instead of joining it to the last part, and with false as the last
    // argument the third slot keeps its old value.
    EXPECT_EQ(strings.SplitInto("a,b,c", three, ",", 2, false), 2);
    EXPECT_EQ(three, (std::vector<std::string>{"a", "b", "old"})); // not cleared
    EXPECT_EQ(strings.SplitInto("", three, ",", -1, true), 0);
    EXPECT_EQ(strings.SplitInto("abc", three, "", -1, true), 0);
    // With true as the last argument, slots beyond the last part end up empty.
    EXPECT_EQ(strings.SplitInto(",x", three, ",", -1, true), 2);
    EXPECT_EQ(three, (std::vector<std::string>{"", "x", ""}));
    EXPECT_EQ(strings.SplitInto(U(u8"Île||中国||x"), three, "||", -1, true), 3);
    EXPECT_EQ(three, (std::vector<std::string>{U(u8"Île"), U(u8"中国"), "x"}));
    // The array is never resized, even when the text holds more parts.
    EXPECT_EQ(strings.SplitInto("1,2,3,4,5", three, ",", -1, true), 3);
    EXPECT_EQ(three.size(), 3u);
}

TEST(CStrings, SplitRestUnescapedAndTrimmed) {
    std::vector<std::string> parts(2);
    // At the limit the last part takes the remaining text with its delimiters, giving "b,c".
    EXPECT_EQ(strings.SplitRest("a,b,c", parts, ",", 2), 2);
    EXPECT_EQ(parts, (std::vector<std::string>{"a", "b,c"}));
    // When the piece in the last slot is empty it stays empty, and the text after it is not added.
    EXPECT_EQ(strings.SplitRest("a,,c", parts, ",", 2), 2);
    EXPECT_EQ(parts, (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(strings.SplitRest("a,b", parts, "", 2), 0);

    std::vector<std::string> three(3, "old");
    // A delimiter after a backslash does not split, and the backslash stays in the part, so a
    // caller has to remove it.
    EXPECT_EQ(strings.SplitUnescaped("a\\;b;c", three, ";", 3), 2);
    EXPECT_EQ(three, (std::vector<std::string>{"a\\;b", "c", ""}));
    EXPECT_EQ(strings.SplitUnescaped("x\\||y||z", three, "||", -1), 2);
    EXPECT_EQ(three, (std::vector<std::string>{"x\\||y", "z", ""}));
    // The escaped delimiter does not count towards the limit: the first real split comes after
    // "b", and the second part then takes "c§d" whole.
    EXPECT_EQ(strings.SplitUnescaped(U(u8"a\\§b§c§d"), three, U(u8"§"), 2), 2);
    EXPECT_EQ(three, (std::vector<std::string>{U(u8"a\\§b"), U(u8"c§d"), ""}));

    EXPECT_EQ(strings.SplitTrimmed("  a ;  b  ", three, ";", -1), 2);
    EXPECT_EQ(three, (std::vector<std::string>{"a", "b", ""}));
}

TEST(CStrings, RemoveBracesEscaped) {
    struct Case {
        std::string in, out;
    };
    // Nested braces are removed as one block, together with the blank that follows: "a {b {c} d}
    // e" becomes "a e". An unescaped closing brace without an opening one is dropped by itself.
    // Text without braces keeps its outer blanks, so there is no general trimming.
    const Case cases[] = {
        {"Born {private note} in Leeds", "Born in Leeds"},
        {"a}b", "ab"},
        {"x\\{y\\}", "x\\{y\\}"},
        {"x\\{y}", "x\\{y"},
        {"{note} text", "text"},
        {"a {b {c} d} e", "a e"},
        {"a \\\\{b} c", "a \\\\c"}, // two backslashes leave the brace unescaped
        {"  no braces  ", "  no braces  "},
        {U(u8"Née {privé} à Zürich"), U(u8"Née à Zürich")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strings.RemoveBracesEscaped(c.in), c.out) << c.in;
}

TEST(CStrings, CollapseBlanksAndRemoveCodes) {
    EXPECT_EQ(strings.CollapseBlanks("  a   b  "), "a b");
    EXPECT_EQ(strings.CollapseBlanks("   "), "");
    EXPECT_EQ(strings.CollapseBlanks("a\t\tb"), "a\t\tb"); // tabs are not blanks
    EXPECT_EQ(strings.RemoveCodesUpTo("a\x01\x06 b\x1F", 6), "a b\x1F");
    // The limit is inclusive: 31 removes the code 0x1F but leaves the blank, which is 32.
    EXPECT_EQ(strings.RemoveCodesUpTo("a\x01\x06 b\x1F", 31), "a b");
    EXPECT_EQ(strings.RemoveCodesUpTo("\x01\x02", 31), "");
    // A byte that begins no valid character stays; the code after it goes.
    EXPECT_EQ(strings.RemoveCodesUpTo("\xC3\x01x\xC3\xA9\x06", 6), "\xC3x\xC3\xA9");
    EXPECT_EQ(strings.RemoveCodesUpTo(U(u8"a耀中ÿé"), 0x00FF), U(u8"耀中"));
    // This ideograph is U+8000, which would turn negative as a signed 16-bit number and then fall
    // below the limit. It has to stay.
    EXPECT_EQ(strings.RemoveCodesUpTo(U(u8"x耀"), 31), U(u8"x耀"));
}

TEST(CStrings, TranslateCharsUsesWindows1252Positions) {
    CStrings::TranslationTable table{};
    // Start from a table that maps each code to itself, so that only the slots changed below can
    // alter a text.
    for (int i = 0; i < 256; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<char16_t>(i);
    table[233] = u'e';  // é
    // In Unicode this letter is U+0160, or 352, which is outside the table, so it has to be looked
    // up by its Windows-1252 code 138.
    table[138] = u'S';  // Š at its Windows-1252 slot
    table[156] = u'o';  // œ
    table[159] = u'Y';  // Ÿ
    table[0x41] = u'Б'; // results may lie beyond 255
    EXPECT_EQ(strings.TranslateChars(U(u8"éŠœŸ"), table), "eSoY");
    EXPECT_EQ(strings.TranslateChars("A", table), U(u8"Б"));
    // Code 0, characters beyond 255 other than the seven letters, and € stay.
    std::string kept = std::string(1, '\0') + U(u8"中€😀");
    // The euro sign has the Windows-1252 code 128, where this table holds U+0080. Getting it back
    // unchanged shows that its slot is not used.
    EXPECT_EQ(strings.TranslateChars(kept, table), kept);
}

TEST(CStrings, SmallListHelpers) {
    std::string text = "x";
    // The separator is written only between two non-empty texts, so a list can be built in a loop
    // without special handling of its first or missing items.
    strings.AppendWithSeparator(text, "", ", ");
    EXPECT_EQ(text, "x");
    strings.AppendWithSeparator(text, "y", ", ");
    EXPECT_EQ(text, "x, y");
    std::string empty;
    strings.AppendWithSeparator(empty, "y", ", ");
    EXPECT_EQ(empty, "y");

    EXPECT_EQ(strings.WrapIfNotEmpty("(", "", ")"), "");
    EXPECT_EQ(strings.WrapIfNotEmpty("(", "a", ")"), "(a)");

    std::vector<std::string> items{"Red", "red", "Blue"};
    EXPECT_EQ(strings.IndexInArray(items, 3, "red"), 1);
    // The second argument limits how many items are searched: "red" sits at index 1, beyond a
    // count of 1. The comparison is case-sensitive, unlike the one in ListIndex.
    EXPECT_EQ(strings.IndexInArray(items, 1, "red"), -1);
    EXPECT_EQ(strings.IndexInArray(items, 3, "RED"), -1);
}

TEST(CStrings, ListIndex) {
    EXPECT_EQ(strings.ListIndex("Red||Green||Blue", "green", -1), 1);
    EXPECT_EQ(strings.ListIndex("Red||Green||Blue", "blue", -1), 2);
    EXPECT_EQ(strings.ListIndex("Red||Green||Blue", "RED", -1), 0);
    // Only whole items match, so "Re" does not find "Red", and the caller's own fallback value
    // comes back.
    EXPECT_EQ(strings.ListIndex("Red||Green||Blue", "Re", -7), -7);
    EXPECT_EQ(strings.ListIndex("a", "A", -1), 0);
    // Empty items keep their place: the list is "a", "" and "b", which puts "b" at index 2.
    EXPECT_EQ(strings.ListIndex("a||||b", "b", -1), 2);
    EXPECT_EQ(strings.ListIndex("a||||b", "", -1), 1);
    EXPECT_EQ(strings.ListIndex(U(u8"Père||Mère"), U(u8"MÈRE"), -1), 1);
}

TEST(CStrings, BracketedTokens) {
    // A token that differs from an earlier one only in case is left out, and the first spelling is
    // kept.
    EXPECT_EQ(strings.BracketedTokens("[A] x [B] [a]", "\r\n"), "A\r\nB");
    EXPECT_EQ(strings.BracketedTokens("no tokens", "\r\n"), "");
    EXPECT_EQ(strings.BracketedTokens("[]", "\r\n"), "");
    EXPECT_EQ(strings.BracketedTokens("[x", "\r\n"), "");
    // A second opening bracket starts the token afresh, so the "a" before it is lost.
    EXPECT_EQ(strings.BracketedTokens("[a[b]", "\r\n"), "b");
    EXPECT_EQ(strings.BracketedTokens(U(u8"[É] [é] [中]"), "\r\n"), U(u8"É\r\n中"));
}

} // namespace
