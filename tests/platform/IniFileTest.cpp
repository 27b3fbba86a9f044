/*
 * Checks how INI text is parsed and looked up, first on single texts in memory, then on layered
 * files on disk. The early tests hand literal text to IniFile::FromText and compare what Find
 * returns: std::nullopt for a key that is not there, an empty text for a key with nothing after
 * its equals sign. IniResult is the next step, turning such a lookup into a default or a text cut
 * to a buffer size. The last test goes through IniFiles, which keeps what it has parsed, so its
 * order of writes and reads matters.
 */
#include "platform/ini/IniFiles.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The expectations depend on the order of these lines. [fileREFERENCES] repeats the first section
// in other letter case, so its Dup and Later must stay out of reach, and DUP=second must lose to
// Dup=first. The \r\n endings check that a carriage return does not end up in a name or value.
const char* const Sample = "top=before any section\n"
                           "[FileReferences]\n"
                           "HTMLURLPrefix = \"http://example.org/x\" \n"
                           "  htmlfilesuffix=htm\n"
                           "Quoted='single'\n"
                           "Half=\"open\n"
                           "Inner=a \"b\" c\n"
                           "Comment=value ; stays\n"
                           ";Hidden=comment\n"
                           "  ; Indented=comment\n"
                           "NoEquals\n"
                           "Empty=\n"
                           "Dup=first\n"
                           "DUP=second\n"
                           "[ Spaced ]\r\n"
                           "Key=crlf\r\n"
                           "[fileREFERENCES]\n"
                           "Dup=third\n"
                           "Later=only in the second copy\n";

} // namespace

TEST(IniFile, FindsKeysAsWindowsDoes) {
    IniFile ini = IniFile::FromText(Sample);
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string_view> value;
    };
    // Quotes go only when a pair encloses the whole value: 'single' loses them, while "open keeps
    // its lone quote and a "b" c its inner ones.
    const Case cases[] = {
        {"FileReferences", "HTMLURLPrefix", "http://example.org/x"},
        {"filereferences", "HtmlFileSuffix", "htm"},
        {" FileReferences ", " htmlfilesuffix ", "htm"},
        {"FileReferences", "Quoted", "single"},
        {"FileReferences", "Half", "\"open"},
        {"FileReferences", "Inner", "a \"b\" c"},
        {"FileReferences", "Comment", "value ; stays"},
        {"FileReferences", "Hidden", std::nullopt},
        {"FileReferences", ";Hidden", std::nullopt},
        {"FileReferences", "Indented", std::nullopt},
        {"FileReferences", "NoEquals", std::nullopt},
        {"FileReferences", "Empty", ""},
        {"FileReferences", "Dup", "first"},
        {"FileReferences", "Later", std::nullopt}, // only the first section of a name counts
        {"Spaced", "key", "crlf"},
        {"", "top", std::nullopt},
        {"Missing", "Key", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.Find(c.section, c.key), c.value) << c.section << "." << c.key;
}

TEST(IniFile, ReadsAnsiAndUtf16Files) {
    // A lone byte E9 is not valid UTF-8, so the text is read as ANSI and comes back as the two
    // bytes C3 A9.
    EXPECT_EQ(IniFile::FromText("[S]\nName=Ren\xE9\n").Find("S", "Name"), "Ren\xC3\xA9");
    EXPECT_EQ(IniFile::FromText("\xEF\xBB\xBF[S]\nName=Ren\xC3\xA9\n").Find("S", "Name"),
              "Ren\xC3\xA9");
    std::string utf16("\xFF\xFE", 2);
    // Adding a zero high byte makes little-endian UTF-16 out of each character; this works only
    // for characters below U+0100.
    for (char c : std::string("[S]\nName=Ren\xE9\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    EXPECT_EQ(IniFile::FromText(utf16).Find("S", "name"), "Ren\xC3\xA9");
}

TEST(IniFile, ResultIsCutToTheBufferAndTheDefaultLosesTrailingBlanks) {
    std::string longValue(300, 'v');
    IniFile ini = IniFile::FromText("[S]\nLong=" + longValue + "\nQ=\"" + longValue + "\"\n");
    // The size includes room for a terminator, so 255 leaves 254 characters.
    EXPECT_EQ(IniResult(ini.Find("S", "Long"), "", 255), std::string(254, 'v'));
    EXPECT_EQ(IniResult(ini.Find("S", "Q"), "", 255), std::string(254, 'v'));
    EXPECT_EQ(IniResult(ini.Find("S", "Long"), "", 24), std::string(23, 'v'));
    EXPECT_EQ(IniResult(ini.Find("S", "None"), "dflt  ", 255), "dflt");
    // Characters, not bytes, are counted.
    std::string accented;
    for (int i = 0; i < 30; ++i)
        accented += "\xC3\xA9";
    // A size of 24 leaves 23 characters of two bytes each, hence 46 bytes.
    EXPECT_EQ(IniResult(accented, "", 24), accented.substr(0, 46));
}

TEST(IniFiles, UserCopyOverridesTheProgramFileKeyByKey) {
    ScratchFolder scratch;
    const fs::path& folder = scratch.Path();
    fs::path program = folder / "program.ini";
    fs::path user = folder / "user.ini";
    std::ofstream(program) << "[FileReferences]\nHTMLFileSuffix=htm\nFileExtensions=doc|gif\n";
    std::ofstream(user) << "[filereferences]\nhtmlfilesuffix=html\n";

    IniFiles files;
    // The order of the list is the priority: a key is taken from the user file first and from the
    // program file only if missing there.
    IniSource layered(std::vector<fs::path>{user, program});
    EXPECT_EQ(files.Find(layered, "FileReferences", "HTMLFileSuffix"), "html");
    EXPECT_EQ(files.Find(layered, "FileReferences", "FileExtensions"), "doc|gif");
    EXPECT_EQ(files.Find(layered, "FileReferences", "Missing"), std::nullopt);
    EXPECT_EQ(files.GetString(folder / "absent.ini", "A", "B", "dflt", 255), "dflt");
    EXPECT_FALSE(files.Get(folder / "absent.ini").Exists());

    // Parsed once: a change to the file after the first read is not seen.
    std::ofstream(program) << "[FileReferences]\nFileExtensions=changed\n";
    EXPECT_EQ(files.Find(program, "FileReferences", "FileExtensions"), "doc|gif");
}
