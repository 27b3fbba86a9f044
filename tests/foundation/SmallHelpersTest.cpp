/*
 * Tests the colour conversions, the search for HTML in clipboard data and the reading of a
 * program's version from its file. The colour and clipboard parts work on plain strings and lists
 * of format names, so no real clipboard is needed. The version test reads the running test program
 * first, then files it writes to a scratch folder. Colour values hold red in the lowest byte and
 * blue in the highest, the reverse of their hex text.
 */
#include "foundation/CFileVersionInfo.h"
#include "foundation/ClipboardHtml.h"
#include "foundation/Colours.h"
#include "foundation/ProgramInfo.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

TEST(Colours, ConvertsBetweenTextAndValues) {
    struct Case {
        std::string text;
        int32_t value;
    };
    // Short text is filled with zeros on the left, so 12 is 000012, a blue of 18. Three digits are
    // doubled instead. Of seven digits the last six count: 1ff0000 is read as ff0000, which is
    // 255. The pair g0 counts as 0.
    const Case cases[] = {
        {"#fff", 16777215},  {"ffffff", 16777215}, {"12", 18 * 65536}, {"", 0},
        {" #1ff0000 ", 255}, {"1ff0000", 255},     {"g0ff00", 65280},  {"#0000FF", 16711680}};
    for (const auto& c : cases)
        EXPECT_EQ(Utility::ColorFromHex(c.text), c.value) << c.text;
    EXPECT_EQ(Utility::ColorToHex(0), "000000");
    EXPECT_EQ(Utility::ColorToHex(255), "FF0000");
    EXPECT_EQ(Utility::ColorToHex(65280), "00FF00");
    EXPECT_EQ(Utility::ColorToHex(16711680), "0000FF");
    EXPECT_EQ(Utility::RGBHex(255, 8, 0), "FF0800");
    // Only the low byte of each part is used, so 1AB becomes AB.
    EXPECT_EQ(Utility::RGBHex(0x1AB, 0, 0), "AB0000");
}

TEST(Colours, KnowsTheKeywords) {
    // Case, blanks, hyphens, dots and underscores do not matter, and grey equals gray. A leading #
    // is not accepted before a name.
    EXPECT_EQ(modQuorvel::ColorNameToHex("dark slate grey"), "2f4f4f");
    EXPECT_EQ(modQuorvel::ColorNameToHex("Dark-Slate.Gray"), "2f4f4f");
    EXPECT_EQ(modQuorvel::ColorNameToHex("light_goldenrod_yellow"), "fafad2");
    EXPECT_EQ(modQuorvel::ColorNameToHex("AliceBlue"), "f0f8ff");
    EXPECT_EQ(modQuorvel::ColorNameToHex("yellowgreen"), "9acd32");
    EXPECT_EQ(modQuorvel::ColorNameToHex("#red"), "");
    EXPECT_EQ(modQuorvel::ColorNameToHex("rebeccapurple"), "");
}

TEST(Colours, ShowsAColourReadably) {
    struct Case {
        std::string color, shown;
        int32_t background, foreground;
        std::string text;
    };
    // The second text decides what is shown: InHerit is kept as given, though the background is
    // still blue. The foreground is black on white and white on the darker colours. Text that is
    // no colour gives a background of 0 and the word Invalid.
    const Case cases[] = {
        {"red", "red", 255, 16777215, "#ff0000"},
        {"white", "", 16777215, 0, "#ffffff"},
        {"#fff", "", 16777215, 0, "#ffffff"},
        {"# 80 80 80", "", 0x808080, 16777215, "#808080"},
        {"12345", "", 0, 16777215, "Invalid"},
        {"nocolour", "", 0, 16777215, "Invalid"},
        {"blue", "InHerit", 16711680, 16777215, "InHerit"},
    };
    for (const auto& c : cases) {
        auto shown = modQuorvel::ShowColor(c.color, c.shown);
        EXPECT_EQ(shown.background, c.background) << c.color;
        EXPECT_EQ(shown.foreground, c.foreground) << c.color;
        EXPECT_EQ(shown.text, c.text) << c.color;
    }
}

TEST(ClipboardHtml, FindsTheHtmlFormat) {
    EXPECT_EQ(ClipboardHtml::StandardFormatName(1), "Text");
    EXPECT_EQ(ClipboardHtml::StandardFormatName(15), "File List");
    // An empty name is not the same as no result: 17 counts as a standard format without a name,
    // while 0xC001 is not a standard format at all.
    EXPECT_EQ(ClipboardHtml::StandardFormatName(17), "");
    EXPECT_FALSE(ClipboardHtml::StandardFormatName(0xC001));
    // HTML Format is chosen although HTML comes earlier in the list.
    EXPECT_EQ(ClipboardHtml::HtmlFormatName({"Text", "HTML", "HTML Format"}), "HTML Format");
    EXPECT_TRUE(ClipboardHtml::ClipboardHasHTML({"HTML"}));
    EXPECT_FALSE(ClipboardHtml::ClipboardHasHTML({"Text", "html format"}));
}

TEST(ClipboardHtml, CutsTheFragmentOutOfTheData) {
    struct Case {
        std::string data, fragment;
    };
    // The start marker may have blanks and tabs inside, and without an end marker the fragment
    // runs to the end of the data. Marker names must match in case, so the lower-case pair is left
    // in the text. An end marker before the start marker gives an empty fragment.
    const Case cases[] = {
        {"Version:0.9\r\n<html><body><!--StartFragment-->caf\xC3\xA9 <b>x</b><!--EndFragment-->"
         "</body></html>",
         "caf\xC3\xA9 <b>x</b>"},
        {"<!-- \tStartFragment -->abc", "abc"},
        {"<!--startfragment-->abc<!--endfragment-->", "<!--startfragment-->abc<!--endfragment-->"},
        {"<html><BODY >text</BODY ></html>", "text"},
        {"<html><BODY>text</BODY></html>", "<html><BODY>text</BODY></html>"},
        {"<!--EndFragment--><!--StartFragment-->abc", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClipboardHtml::GetClipboardHTML(c.data), c.fragment) << c.data;
}

TEST(CFileVersionInfo, ReadsOurOwnVersionMarker) {
    CFileVersionInfo info;
    // This path is the running test program itself, so the version found must match the constants
    // in ProgramInfo, with 0 as the fourth number.
    info.SetFullPathName("/proc/self/exe");
    ASSERT_TRUE(info.Available());
    EXPECT_EQ(info.FileVersion(), std::to_string(ProgramInfo::VersionMajor) + "." +
                                      std::to_string(ProgramInfo::VersionMinor) + "." +
                                      std::to_string(ProgramInfo::VersionRevision) + ".0");

    ScratchFolder dir;
    dir.Write("notes.txt", "no version here, QVVERSION= only");
    // The marker is joined from two pieces so that the complete text does not stand as a literal
    // in this program, where the check of its own file could find it.
    std::string marker = std::string("QVVER") + "SION=1.2.3.4";
    // Three MiB of filler put the marker far into the file, so reading only its beginning would
    // not find it. The zero bytes end the version text.
    dir.Write("tool", std::string(3 << 20, 'x') + marker + std::string(10, '\0'));
    std::string old = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    info.SetFullPathName("notes.txt");
    EXPECT_EQ(info.FullPathName(), (dir.Path() / "notes.txt").string());
    EXPECT_FALSE(info.Available());
    EXPECT_EQ(info.FileVersion(), "");
    info.SetFullPathName("./tool");
    // The old folder is restored before the questions are asked, so the relative name must already
    // have been resolved when it was set.
    std::filesystem::current_path(old);
    EXPECT_TRUE(info.Available());
    EXPECT_EQ(info.FileVersion(), "1.2.3.4");
}
