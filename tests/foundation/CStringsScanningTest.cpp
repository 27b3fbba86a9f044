/*
 * Checks the CStrings methods that read numbers, runs of characters and path parts out of a text,
 * mostly through tables of inputs and results. One shared const object serves every test, so no
 * case depends on an earlier one. Positions passed in and returned start at 1 and count characters
 * rather than bytes, and a search that finds nothing returns 0.
 */
#include "foundation/CStrings.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

namespace {

const CStrings strings;

TEST(CStringsScanning, IntegersInText) {
    struct Case {
        std::string text;
        int32_t leading, last;
    };
    // Commas are skipped inside a run of digits, so "1,234" reads as 1234. The leading number is 0
    // unless the text opens with a digit or comma, while the last number comes from the final run:
    // "12 and 34" gives 12 and 34.
    const Case cases[] = {
        {"1,234 x", 1234, 1234},
        {",5", 5, 5},
        {"x1", 0, 1},
        {"", 0, 0},
        {"p#1,234", 0, 1234},
        {"12 and 34", 12, 34},
        {"5,", 5, 5},
        {"none", 0, 0},
        {U(u8"№7 é 8"), 0, 8},
        // Runs beyond the 32-bit range stop at its largest value instead of wrapping.
        {"99999999999", 2147483647, 2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strings.LeadingInteger(c.text), c.leading) << c.text;
        EXPECT_EQ(strings.LastInteger(c.text), c.last) << c.text;
    }
}

TEST(CStringsScanning, ModularChecksum) {
    // The codes are added up and the remainder is returned: 97 + 98 = 195, and 195 modulo 100 is
    // 95.
    EXPECT_EQ(strings.ModularChecksum("ab", 100), 95);
    EXPECT_EQ(strings.ModularChecksum("", 999999), 0);
    // Codes from 32768 up count as negative (U+AC00 is 44032 - 65536).
    EXPECT_EQ(strings.ModularChecksum(U(u8"가"), 999999), 44032 - 65536);
    // A character above U+FFFF counts as its two UTF-16 units D83D and DE00.
    EXPECT_EQ(strings.ModularChecksum(U(u8"😀"), 999999), (0xD83D - 65536) + (0xDE00 - 65536));
    std::string path = U(u8"C:\\Photos\\Zoë\\img001.jpg");
    EXPECT_EQ(strings.ModularChecksum(path, 999999), strings.ModularChecksum(path, 999999));
}

TEST(CStringsScanning, RunsAtAPosition) {
    // Letters and digits form separate tokens, so the run from position 1 stops before "12" and
    // the one from position 3 starts there.
    EXPECT_EQ(strings.TokenAt("ab12", 3), "12");
    EXPECT_EQ(strings.TokenAt("ab12", 1), "ab");
    EXPECT_EQ(strings.TokenAt("-1", 1), "");
    EXPECT_EQ(strings.LettersAt("abc1", 2), "bc");
    EXPECT_EQ(strings.LettersAt(U(u8"éab"), 1), "");
    EXPECT_EQ(strings.LettersAt(U(u8"éab"), 2), "ab"); // positions count characters
    // Upper and lower case count as different classes here, so the run ends before "c".
    EXPECT_EQ(strings.CharClassRunAt("ABc", 1), "AB");
    EXPECT_EQ(strings.CharClassRunAt(U(u8"가나x"), 1), U(u8"가나"));
    EXPECT_EQ(strings.CharClassRunAt(U(u8"x가나"), 2), U(u8"가나"));
    EXPECT_EQ(strings.CharClassRunAt("  x", 1), "  ");
    EXPECT_EQ(strings.CharClassRunAt("abc", 9), "");
    EXPECT_EQ(strings.FindNonBlank("  x", 1), 3);
    EXPECT_EQ(strings.FindNonBlank("   ", 1), 0);
    EXPECT_EQ(strings.FindNonBlank("x", 5), 0);
    EXPECT_EQ(strings.FindBlank("abc", 1), 0);
    EXPECT_EQ(strings.FindBlank(U(u8"中文 x y"), 1), 3);
    // The second blank is character 5 but byte 9, since each of the two leading characters takes
    // three bytes.
    EXPECT_EQ(strings.FindBlank(U(u8"中文 x y"), 4), 5);
}

TEST(CStringsScanning, PathParts) {
    struct Case {
        std::string path, extension, baseName, fileName, folder;
    };
    // The extension is whatever follows the last dot, even when that dot belongs to a folder, as
    // in the row giving "b\photo". A dot or separator in first position splits nothing, so
    // ".htaccess" and "\only" stay whole. A backslash, a slash or a drive colon ends the folder,
    // and only the colon is kept in it.
    const Case cases[] = {
        {"photo.JPG", "JPG", "photo", "photo.JPG", ""},
        {"archive.tar.gz", "gz", "archive.tar", "archive.tar.gz", ""},
        {"noext", "", "noext", "noext", ""},
        {".htaccess", "", ".htaccess", ".htaccess", ""},
        {"C:\\a.b\\photo.jpg", "jpg", "photo", "photo.jpg", "C:\\a.b"},
        {"C:\\a.b\\photo", "b\\photo", "photo", "photo", "C:\\a.b"},
        {"C:\\Sites\\A\\index.htm", "htm", "index", "index.htm", "C:\\Sites\\A"},
        {"C:\\file.txt", "txt", "file", "file.txt", "C:"},
        {"C:file.txt", "txt", "file", "file.txt", "C:"},
        {"\\only", "", "\\only", "\\only", ""},
        {"img/sub/a.png", "png", "a", "a.png", "img/sub"},
        {U(u8"C:\\Фото\\Зоя.jpg"), "jpg", U(u8"Зоя"), U(u8"Зоя.jpg"), U(u8"C:\\Фото")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strings.FileExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(strings.FileBaseName(c.path), c.baseName) << c.path;
        EXPECT_EQ(strings.FileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(strings.FolderPath(c.path), c.folder) << c.path;
    }
}

TEST(CStringsScanning, ResolvePath) {
    EXPECT_EQ(strings.ResolvePath("img\\a.jpg", "C:\\Site"), "C:\\Site\\img\\a.jpg");
    EXPECT_EQ(strings.ResolvePath("img\\a.jpg", "C:\\Site\\"), "C:\\Site\\img\\a.jpg");
    EXPECT_EQ(strings.ResolvePath("D:\\a.jpg", "C:\\Site"), "D:\\a.jpg");
    EXPECT_EQ(strings.ResolvePath("\\\\server\\a.jpg", "C:\\Site"), "\\\\server\\a.jpg");
    EXPECT_EQ(strings.ResolvePath("a.jpg", ""), "a.jpg");
    // One leading backslash does not make a path absolute: it is joined like a relative one, which
    // leaves two backslashes in a row. Only a drive or a double backslash keeps the base out.
    EXPECT_EQ(strings.ResolvePath("\\a.jpg", "C:\\Site"), "C:\\Site\\\\a.jpg");
}

} // namespace
