#include "platform/base/Ascii.h"
#include "platform/base/Text.h"
#include "platform/base/TextDecoder.h"
#include "platform/base/TextNoCase.h"
#include "platform/base/WholeFile.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(TextToolkit, ReplaceAllReplacesLeftToRightWithoutRescanning) {
    struct Case {
        std::string text, find, with, result;
    };
    const Case cases[] = {
        {"a-b-c", "-", "+", "a+b+c"},
        {"aaa", "aa", "b", "ba"},         // matches do not overlap
        {"ab", "a", "aa", "aab"},         // what was put in is not searched again
        {"x&y", "&", "&amp;", "x&amp;y"}, // the replacement holds the text searched for
        {"abc", "", "z", "abc"},          // an empty find changes nothing (no endless loop)
        {"", "a", "b", ""},
        {"abab", "ab", "", ""},
        {"caf\xC3\xA9", "\xC3\xA9", "e", "cafe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::ReplaceAll(c.text, c.find, c.with), c.result) << c.text << " / " << c.find;
        std::string inPlace = c.text;
        Text::ReplaceAllIn(inPlace, c.find, c.with);
        EXPECT_EQ(inPlace, c.result) << c.text << " / " << c.find;
    }
    EXPECT_EQ(Text::ReplaceAll(std::u16string(u"\u00E6ther"), u"\u00E6", u"AE"), u"AEther");
    EXPECT_EQ(Text::ReplaceAll(std::u16string(u"abc"), u"", u"x"), u"abc");
}

TEST(TextToolkit, FindNoCaseFoldsOnlyAsciiLetters) {
    struct Case {
        std::string text, find;
        std::size_t from, at;
    };
    constexpr std::size_t None = std::string::npos;
    const Case cases[] = {
        {"See [:LABELS]", "[:labels]", 0, 4},
        {"aAaA", "AA", 1, 1}, // overlapping candidates: the first at or after from
        {"abc", "", 1, 1},    // an empty find is found where the search starts
        {"abc", "", 3, 3},
        {"abc", "", 4, None}, // a start beyond the text finds nothing
        {"abc", "c", 4, None},
        {"ab", "abc", 0, None},                              // longer than the text
        {"caf\xC3\xA9 CAF\xC3\x89", "caf\xC3\xA9", 1, None}, // É and é are no ASCII letters
        {"x\xC3\xA9X", "\xC3\xA9x", 0, 1},
        {"[\x01]", "[\x21]", 0, None}, // bytes one case bit apart that are no letters
        {"@`", "`", 0, 1},
        {"[z]", "[Z]", 0, 0},
        {"<b></B>", "</b>", 0, 3}, // a first character without case
        {"<b></B>", "</b>", 4, None},
        {"<<SUP>", "<sup>", 0, 1},
        {"x<su", "<sup>", 0, None}, // a candidate too near the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text::FindNoCase(c.text, c.find, c.from), c.at) << c.text << " / " << c.find;
}

TEST(TextToolkit, ReplaceAllNoCaseKeepsTheTextsOwnCaseOutsideMatches) {
    struct Case {
        std::string text, find, with, result;
    };
    const Case cases[] = {
        {"<SUP>1</Sup>", "<sup>", "<", "<1</Sup>"},
        {"Mailto:a@b MAILTO:", "mailto:", "", "a@b "},
        {"aAa", "aa", "b", "ba"}, // matches do not overlap
        {"Ab", "a", "aA", "aAb"}, // what was put in is not searched again
        {"abc", "", "z", "abc"},  // an empty find changes nothing
        {"", "a", "b", ""},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9", "e", "\xC3\x89te"}, // other bytes must match exactly
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text::ReplaceAllNoCase(c.text, c.find, c.with), c.result)
            << c.text << " / " << c.find;
}

TEST(TextToolkit, ReplaceFirstNoCaseReplacesOnlyTheFirstMatch) {
    struct Case {
        std::string text, find, with, result;
    };
    const Case cases[] = {
        {"<B>%%page-data%% %%PAGE-DATA%%</B>", "%%PAGE-DATA%%", "x", "<B>x %%PAGE-DATA%%</B>"},
        {"<xsl:Output method=\"HTML\"/>", "method=\"html\"", "method=\"xml\"",
         "<xsl:Output method=\"xml\"/>"},
        {"abc", "z", "y", "abc"}, // no match: the text as it is
        {"abc", "", "z", "abc"},  // an empty find changes nothing
        {"", "a", "b", ""},
        // Octal escapes: a hex escape would take the "a" in as a digit.
        {"\303\211a", "\303\251A", "e", "\303\211a"}, // other bytes must match exactly
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text::ReplaceFirstNoCase(c.text, c.find, c.with), c.result)
            << c.text << " / " << c.find;
}

TEST(TextToolkit, DecodeReadsAFileInAnyEncodingAsUtf8) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string bytes, text;
    };
    const Case cases[] = {
        {"UTF-8 mark dropped",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9",
         "caf\xC3\xA9"},
        {"UTF-8 mark, bad byte",
         "\xEF\xBB\xBF"
         "a\xE9",
         "a\xEF\xBF\xBD"},
        {"UTF-16LE with a pair", "\xFF\xFE\xE9\x00\x3D\xD8\x00\xDE"s, "\xC3\xA9\xF0\x9F\x98\x80"},
        {"UTF-16BE", "\xFE\xFF\x00\x41\x00\xE9"s, "A\xC3\xA9"},
        {"UTF-16 lone surrogate, odd byte", "\xFF\xFE\x00\xD8\x41\x00\x42"s,
         "\xEF\xBF\xBD"
         "A"},
        {"valid UTF-8 kept",
         "Z\xC3\xB6"
         "e",
         "Z\xC3\xB6"
         "e"},
        {"Windows-1252", "Zo\xEB \x80 \x81", "Zo\xC3\xAB \xE2\x82\xAC \xC2\x81"},
        {"empty", "", ""},
        {"a mark alone", "\xEF\xBB\xBF", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextDecoder::Decode(c.bytes), c.text) << c.name;
}

TEST(TextToolkit, EachTrimRemovesOnlyItsCharacters) {
    const std::string text = "\t \r\n a b \n\t ";
    EXPECT_EQ(Text::TrimBlanks(" a b "), "a b");
    EXPECT_EQ(Text::TrimBlanks(text), "\t \r\n a b \n\t");
    EXPECT_EQ(Text::TrimBlanksAndTabs("\t a \t"), "a");
    EXPECT_EQ(Text::TrimBlanksAndTabs(" a\r\n"), "a\r\n");
    EXPECT_EQ(Text::TrimWhitespace(text), "a b");
    EXPECT_EQ(Text::TrimWhitespace("\v\fa\f"), "a");
    EXPECT_EQ(Text::TrimWhitespace(" \t\r\n"), "");
    EXPECT_EQ(Text::TrimEndAny("  a  ", " "), "  a");
    EXPECT_EQ(Text::TrimEndAny("   ", " "), "");
}

TEST(TextToolkit, AsciiCaseLeavesOtherBytesAlone) {
    EXPECT_EQ(Ascii::Upper("ab\xC3\xA9Z1"), "AB\xC3\xA9Z1");
    EXPECT_EQ(Ascii::Lower("AB\xC3\x89z1"), "ab\xC3\x89z1");
}

TEST(TextToolkit, WholeFileKeepsEveryByte) {
    ScratchFolder folder;
    const auto path = folder.Path() / "bytes.bin";
    const std::string bytes("a\r\nb\0\xFF\n", 7);
    ASSERT_TRUE(WholeFile::Write(path, bytes));
    EXPECT_EQ(WholeFile::Read(path), bytes);
    EXPECT_FALSE(WholeFile::Read(folder.Path() / "missing.txt").has_value());
    EXPECT_EQ(WholeFile::ReadOrEmpty(folder.Path() / "missing.txt"), "");
    EXPECT_FALSE(WholeFile::Write(folder.Path() / "no-such-folder" / "x.txt", "x"));
    ASSERT_TRUE(WholeFile::Write(path, "short"));
    EXPECT_EQ(WholeFile::ReadOrEmpty(path), "short"); // a shorter write leaves no old tail
}

// A folder opens as a stream but cannot be read: the stream buffer threw, so a folder named
// where a file was expected escaped the readers as a stream exception instead of "unreadable".
TEST(TextToolkit, WholeFileReadsNothingFromAFolder) {
    ScratchFolder folder;
    EXPECT_FALSE(WholeFile::Read(folder.Path()).has_value());
    EXPECT_EQ(WholeFile::ReadOrEmpty(folder.Path()), "");
}

TEST(TextToolkit, PaddedNumberWritesWhatPrintfWrites) {
    const struct {
        long long value;
        int width;
        char fill;
    } cases[] = {{0, 7, '0'},           {42, 7, '0'},           {-42, 7, '0'}, {1234567, 7, '0'},
                 {-1234567, 7, '0'},    {123456789, 5, '0'},    {7, 10, ' '},  {-7, 10, ' '},
                 {2147483647, 10, ' '}, {-2147483647, 10, ' '}, {5, 0, '0'},   {-5, 1, ' '}};
    for (const auto& c : cases) {
        char expected[64];
        std::snprintf(expected, sizeof expected, c.fill == '0' ? "%0*lld" : "%*lld", c.width,
                      c.value);
        EXPECT_EQ(Text::PaddedNumber(c.value, static_cast<std::size_t>(c.width), c.fill), expected)
            << c.value << " in " << c.width;
    }
}
