#include "foundation/Utility.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

TEST(Utility, HexToLong) {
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
    EXPECT_FALSE(Utility::IsHex(""));
    EXPECT_FALSE(Utility::IsHex("1G"));
    EXPECT_FALSE(Utility::IsHex("ff "));
    EXPECT_FALSE(Utility::IsHex("é"));
}

TEST(Utility, PadRightAndFixedWidthCountCharacters) {
    EXPECT_EQ(Utility::PadRight("Zoë", 5), "Zoë  ");
    EXPECT_EQ(Utility::PadRight("Zoë", 2), "Zoë");
    EXPECT_EQ(Utility::PadRight("ab", 0), "ab");
    EXPECT_EQ(Utility::FixedWidth("Zoë", 5), "Zoë  ");
    EXPECT_EQ(Utility::FixedWidth("Zoëlle", 3), "Zoë");
    EXPECT_EQ(Utility::FixedWidth("abc", 0), "");
}

TEST(Utility, SmallChoices) {
    EXPECT_EQ(Utility::Choose3(0, 1, 2, 3), 1);
    EXPECT_EQ(Utility::Choose3(1, 1, 2, 3), 2);
    EXPECT_EQ(Utility::Choose3(-1, 1, 2, 3), 3);
    EXPECT_EQ(Utility::IfEmpty("", "x"), "x");
    EXPECT_EQ(Utility::IfEmpty("a", "x"), "a");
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

TEST(Utility, CopyAndAppendArrays) {
    std::vector<int32_t> target = {9, 9, 9, 9};
    const std::vector<int32_t> source = {1, 2};
    EXPECT_EQ(Utility::CopyToLongArray(target, source, false), 2);
    EXPECT_EQ(target, (std::vector<int32_t>{1, 2, 9, 9}));
    EXPECT_EQ(Utility::CopyToLongArray(target, source, true), 2);
    EXPECT_EQ(target, source);

    std::vector<std::string> small;
    const std::vector<std::string> texts = {"a", "b"};
    try {
        Utility::CopyToStringArray(small, texts, false);
        FAIL() << "copy into a short array must fail";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), 9);
    }

    std::vector<int32_t> list;
    EXPECT_EQ(Utility::AppendVariant(list, 5), 0);
    EXPECT_EQ(Utility::AppendVariant(list, std::vector<int32_t>{6, 7}), 2);
    EXPECT_EQ(list, (std::vector<int32_t>{5, 6, 7}));
}

TEST(Utility, ErrorSourceTextChainsInnermostLast) {
    const std::string inner = Utility::ErrorSourceText("CTMGDB", "OpenTable", "");
    EXPECT_EQ(inner, "[CTMGDB.OpenTable]");
    EXPECT_EQ(Utility::ErrorSourceText("Outer", "Load", inner), "[Outer.Load] [CTMGDB.OpenTable]");
}

TEST(Utility, SystemMessageText) {
    EXPECT_EQ(Utility::SystemMessageText(EACCES), "Permission denied");
    EXPECT_EQ(Utility::SystemMessageText(ENOENT), "No such file or directory");
    EXPECT_EQ(Utility::SystemMessageText(999999), "");
    EXPECT_EQ(Utility::SystemMessageText(-3), "");
}

class FileContents : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qv-utility-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    static std::string Bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path m_folder;
};

TEST_F(FileContents, WritesAndReadsWindows1252) {
    const std::string path = (m_folder / "page.htm").string();
    Utility::PutFileContents(path, "Zoë costs 5 €\r\nline");
    EXPECT_EQ(Bytes(path), "Zo\xEB costs 5 \x80\r\nline"); // no line end added
    EXPECT_EQ(Utility::GetFileContents(path), "Zoë costs 5 €\r\nline");

    Utility::PutFileContents(path, "short"); // replaces the file
    EXPECT_EQ(Utility::GetFileContents(path), "short");
    Utility::PutFileContents(path, "");
    EXPECT_EQ(Utility::GetFileContents(path), "");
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
    try {
        Utility::PutFileContents(missingFolder, "x");
        ADD_FAILURE() << "writing into a missing folder";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), 76);
        EXPECT_EQ(e.Description(), "Path not found writing " + missingFolder);
        EXPECT_EQ(e.Source(), "PutFileContents");
    }
}

TEST_F(FileContents, RefusesTextThatWindows1252CannotHold) {
    const std::string path = (m_folder / "page.htm").string();
    try {
        Utility::PutFileContents(path, "Tokyo 東京");
        ADD_FAILURE() << "an unencodable character must not be written as '?'";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), 5);
        EXPECT_EQ(e.Description(), "Invalid procedure call or argument writing " + path);
        EXPECT_EQ(e.Source(), "PutFileContents");
    }
    EXPECT_FALSE(fs::exists(path));
}
