#include "platform/base/Ascii.h"
#include "platform/base/Text.h"
#include "platform/base/WholeFile.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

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
    for (const auto& c : cases)
        EXPECT_EQ(Text::ReplaceAll(c.text, c.find, c.with), c.result) << c.text << " / " << c.find;
    EXPECT_EQ(Text::ReplaceAll(std::u16string(u"\u00E6ther"), u"\u00E6", u"AE"), u"AEther");
    EXPECT_EQ(Text::ReplaceAll(std::u16string(u"abc"), u"", u"x"), u"abc");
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
