/*
 * Pins down the small text helpers and the file reader by comparing their results with tables of
 * inputs, including empty, malformed and non-ASCII ones. The text helpers are called directly and
 * need no set-up, while the reading tests work on files in a scratch folder. Failed reads are
 * expected as QVError objects whose number tells the cause and whose description names the path.
 */
#include "foundation/Utility.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(Utility, HexToLong) {
    // The result is the 32-bit pattern read as a signed number, so FFFFFFFF is -1 and 80000000 the
    // smallest value. That one is written as a subtraction because 2147483648 does not fit the
    // type. In "1é" the two UTF-8 bytes of é make one zero digit: 1 * 16 + 0 = 16.
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"1F", 31},
        {"1f", 31},
        {"1G", 16}, // a non-hex character counts as the digit 0
        {"FFFFFFFF", -1},
        {"123456789", 0x23456789}, // only the last eight digits survive
        {"", 0},
        {"1é", 16}, // one character, one digit
        {"7FFFFFFF", 2147483647},
        {"80000000", -2147483647 - 1},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Utility::HexToLong(text), expected) << text;
}

TEST(Utility, IsHex) {
    EXPECT_TRUE(Utility::IsHex("09afAF"));
    // Empty text is not hexadecimal, although HexToLong turns it into 0.
    EXPECT_FALSE(Utility::IsHex(""));
    EXPECT_FALSE(Utility::IsHex("1G"));
    EXPECT_FALSE(Utility::IsHex("ff "));
    EXPECT_FALSE(Utility::IsHex("é"));
}

TEST(Utility, PadRightCountsCharacters) {
    // "Zoë" takes four bytes but three characters, so a width of 5 adds two spaces. A width below
    // the length leaves the text whole.
    EXPECT_EQ(Utility::PadRight("Zoë", 5), "Zoë  ");
    EXPECT_EQ(Utility::PadRight("Zoë", 2), "Zoë");
    EXPECT_EQ(Utility::PadRight("ab", 0), "ab");
}

TEST(Utility, NormalizeSex) {
    // Just the single letters f and m are recognised, in either case; a full word such as "female"
    // becomes "u" like empty text.
    const std::vector<std::pair<std::string, std::string>> sexes = {
        {"F", "f"}, {"f", "f"}, {"M", "m"}, {"m", "m"}, {"x", "u"}, {"female", "u"}, {"", "u"},
    };
    for (const auto& [code, expected] : sexes)
        EXPECT_EQ(Utility::NormalizeSex(code), expected) << code;
}

TEST(Utility, SplitAtDot) {
    struct Case {
        std::string text;
        bool ok;
        std::string left;
        std::string right;
    };
    // The first dot splits, so later dots stay in the right part. The left part must not be empty,
    // but the right one may be. On failure both outputs are still empty here.
    const std::vector<Case> cases = {
        {"Site.Title", true, "Site", "Title"},
        {".Title", false, "", ""},
        {"Title", false, "", ""},
        {"People.Flag.Label", true, "People", "Flag.Label"},
        {"Site.", true, "Site", ""},
    };
    for (const Case& c : cases) {
        std::string left;
        std::string right;
        EXPECT_EQ(Utility::SplitAtDot(c.text, left, right), c.ok) << c.text;
        EXPECT_EQ(left, c.left) << c.text;
        EXPECT_EQ(right, c.right) << c.text;
    }
}

TEST(Utility, UnQuote) {
    // A leading quotation mark goes even without a partner, and a closing one goes only if it
    // matches the opening one: 'htm" keeps its last mark. Text that does not begin with a mark is
    // left alone.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"htm\"", "htm"}, {"'htm'", "htm"}, {"\"htm", "htm"}, {"'htm\"", "htm\""},
        {"\"\"", ""},       {"htm", "htm"},   {"", ""},         {"h\"tm\"", "h\"tm\""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Utility::UnQuote(text), expected) << text;
}

TEST(Utility, ExifValue) {
    const std::string block = "EXIF V2.2\r\nMake:\tCanon \r\nModel:\tEOS 5D\r\nDate:\t2001";
    struct Case {
        std::string text;
        std::string tag;
        std::string expected;
    };
    // The tag is trimmed, freed of its colon and compared without regard to case, but the block's
    // opening is case-sensitive. A value runs to the line end and loses outer blanks. Since the
    // tag is found anywhere, "Model" matches inside "FocalModel" first and gives A.
    const std::vector<Case> cases = {
        {block, "Model", "EOS 5D"},
        {block, " model: ", "EOS 5D"},
        {block, "Make", "Canon"},
        {block, "Date", ""}, // last value without a line end
        {block, "Lens", ""},
        {"exif v2.2\r\nModel:\tX\r\n", "Model", ""}, // the block must start "EXIF V"
        {"EXIF V1\nModel:\tLF only\nNext:\tx\n", "Model", "LF only"},
        {"EXIF V1\r\nFocalModel:\tA\r\nModel:\tB\r\n", "Model", "A"}, // found anywhere
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utility::ExifValue(c.text, c.tag), c.expected) << c.tag;
}

TEST(Utility, ErrorSourceTextChainsInnermostLast) {
    const std::string inner = Utility::ErrorSourceText("CTMGDB", "OpenTable", "");
    EXPECT_EQ(inner, "[CTMGDB.OpenTable]");
    // The new pair goes in front of the text passed in, so each caller on the way out adds itself
    // at the left.
    EXPECT_EQ(Utility::ErrorSourceText("Outer", "Load", inner), "[Outer.Load] [CTMGDB.OpenTable]");
}

class FileContents : public ::testing::Test {
protected:
    ScratchFolder m_scratch;
    // Initialised from m_scratch, so it has to stay declared after it.
    const fs::path& m_folder = m_scratch.Path();
};

TEST_F(FileContents, ReadsWindows1252) {
    const fs::path path = m_folder / "page.htm";
    // Binary mode keeps the bytes as given: 0xEB is ë and 0x80 is € in Windows-1252. The result is
    // UTF-8 with its CR LF intact.
    std::ofstream(path, std::ios::binary) << "Zo\xEB costs 5 \x80\r\nline";
    EXPECT_EQ(Utility::GetFileContents(path.string()), "Zoë costs 5 €\r\nline");
    // The temporary stream truncates the file and closes it at once, leaving an empty file, which
    // reads as empty text and not as an error.
    std::ofstream(path, std::ios::binary | std::ios::trunc);
    EXPECT_EQ(Utility::GetFileContents(path.string()), "");
}

TEST_F(FileContents, ErrorsNameTheFile) {
    struct Case {
        std::string path;
        int32_t number;
        std::string description;
    };
    const std::string missingFile = (m_folder / "none.htm").string();
    const std::string missingFolder = (m_folder / "none" / "x.htm").string();
    const std::string folder = m_folder.string();
    // The three causes stay distinct: a missing file in an existing folder, a missing folder, and
    // a path that names a folder itself.
    const std::vector<Case> reads = {
        {missingFile, 53, "File not found reading " + missingFile},
        {missingFolder, 76, "Path not found reading " + missingFolder},
        {folder, 75, "Path/File access error reading " + folder},
    };
    for (const Case& c : reads) {
        try {
            Utility::GetFileContents(c.path);
            ADD_FAILURE() << c.path;
        } catch (const QVError& e) {
            EXPECT_EQ(e.Number(), c.number);
            EXPECT_EQ(e.Description(), c.description);
            EXPECT_EQ(e.Source(), "GetFileContents");
        }
    }
}
