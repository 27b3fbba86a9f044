/*
 * Checks how a program folder and a user folder are combined when single files, file sets, themes
 * and layouts are looked up. The disk tests build their own pair of folders, write small files on
 * one or both sides, pass both paths to the object and compare the resulting path, list or copied
 * text. Text such as "program" or "user" inside the files tells which side answered. Folders are
 * set before a name, because choosing the name is what starts the search and what throws when
 * nothing fits.
 */
#include "TemplatingTestSupport.h"

#include "foundation/CFileChoice.h"
#include "foundation/CQVFileSet.h"
#include "platform/base/QVError.h"
#include "templating/CQVLayout.h"
#include "templating/CQVProgramFiles.h"
#include "templating/CQVTemplate.h"
#include "templating/CQVTheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace TemplatingTest;
namespace fs = std::filesystem;

namespace {
// Member order matters: program and user are built from temp.Path(), so temp must be declared, and
// thus constructed, before them. Both folders are siblings inside the scratch folder, which leaves
// room beside them for output folders.
struct Sides {
    ScratchFolder temp;
    std::string program = (temp.Path() / "program").string();
    std::string user = (temp.Path() / "user").string();
    Sides() {
        fs::create_directories(program);
        fs::create_directories(user);
    }
};

// Cuts a list at each "||". For "Plain||Other" the first find gives 5, so "Plain" is taken and
// start becomes 7; the next find gives npos and the rest, "Other", ends the loop. An empty list
// gives no entries rather than one empty entry.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    for (std::size_t start = 0; !list.empty();) {
        auto end = list.find("||", start);
        out.push_back(list.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return out;
}
} // namespace

TEST(FileChoice, UserCopyWinsFileAndKeyByKey) {
    Sides s;
    WriteFile(s.program + "/layout.ini", "[A]\nboth=program\nonly=program\n");
    // Section and key differ in case from the program's file, so "both" can only give "user" if
    // the two are matched without regard to case.
    WriteFile(s.user + "/layout.ini", "[a]\nBOTH=user\n");
    CFileChoice choice;
    choice.SetProgramFolder(s.program);
    choice.SetUserFolder(s.user);
    choice.SetExtension("ini");
    choice.SetBaseName("Layout"); // found without regard to case
    EXPECT_EQ(choice.CurrentFilePath(), s.user + "/layout.ini");
    EXPECT_TRUE(choice.Found(0));
    EXPECT_TRUE(choice.Found(1));
    EXPECT_EQ(choice.GetString("A", "both", "x"), "user");
    // The user's file lacks this key, so the value comes from the program's file although the
    // user's file is the current one.
    EXPECT_EQ(choice.GetString("A", "only", "x"), "program");
    EXPECT_EQ(choice.GetString("A", "none", "x"), "x");
    // No such xml file was written: the path is composed, not searched for. It keeps the spelling
    // "Layout" given to SetBaseName, while the path of the found file has the spelling on disk.
    EXPECT_EQ(choice.SiblingFilePath("xml"), s.user + "/Layout.xml");

    // Changing the user side does not search again.
    choice.SetUserFolder("");
    EXPECT_EQ(choice.CurrentFilePath(), s.user + "/layout.ini");
}

TEST(FileChoice, MissingFiles) {
    Sides s;
    CFileChoice choice;
    choice.SetProgramFolder(s.program);
    // A folder that does not exist is not kept; it reads back as empty.
    choice.SetUserFolder(s.temp.Path().string() + "/no-such-folder");
    EXPECT_EQ(choice.UserFolder(), "");
    choice.SetExtension("htm");
    try {
        choice.SetBaseName("layout");
        // FAIL records the failure and returns from the test without throwing, so the handler
        // below cannot swallow it.
        FAIL();
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), -1);
        EXPECT_EQ(e.Description(),
                  "File \"layout\" not found in " + s.program + "/ or alternates.");
    }
    EXPECT_EQ(choice.CurrentFilePath(), "");
    // Must come before the name is set again, since the search in SetBaseName is what throws. The
    // same missing file now just leaves the path empty.
    choice.SetRequired(false);
    choice.SetBaseName("layout");
    EXPECT_EQ(choice.CurrentFilePath(), "");
    EXPECT_EQ(choice.GetString("A", "b", "fallback"), "fallback");
}

TEST(FileChoice, ListsAndChoiceLists) {
    Sides s;
    WriteFile(s.user + "/Plain.XSL", "");
    WriteFile(s.program + "/plain.xsl", "");
    WriteFile(s.program + "/Other.xsl", "");
    WriteFile(s.program + "/notes.txt", "");
    CFileChoice choice;
    choice.SetProgramFolder(s.program);
    choice.SetUserFolder(s.user);
    // The user's file comes first and hides the program's plain.xsl, as names are compared without
    // case. Extensions are dropped from the result.
    EXPECT_EQ(choice.GetFiles("xsl"), "Plain||Other");
    EXPECT_EQ(choice.GetFiles("png"), "");
    EXPECT_EQ(choice.FindFile("*.TXT"), s.program + "/notes.txt");

    WriteFile(s.program + "/quorvel.ini",
              "[DateFormatChoices]\nDateFormat1=d M y\nDateFormat2=y\nDateFormat4=m\n");
    choice.SetFileName("quorvel.ini");
    // The numbering has no DateFormat3, so the list ends after 2 and the "m" of DateFormat4 is
    // left out.
    EXPECT_EQ(choice.GetChoices("DateFormat"), "d M y||y");
}

// The Defaults files' user side is found the same way wherever they are chosen: the user data
// folder's Defaults folder, its name's case ignored.
TEST(FileChoice, DefaultsIniFindsTheUsersDefaultsFolder) {
    Sides s;
    for (const char* folder : {"/Defaults", "/Themes", "/Layouts"})
        fs::create_directories(s.program + folder);
    WriteFile(s.program + "/Defaults/English-relations.ini", "[A]\nb=program\n");
    WriteFile(s.user + "/defaults/English-relations.ini", "[A]\nb=user\n");
    CFileChoice choice = CFileChoice::DefaultsIni(s.program + "/", s.user);
    choice.SetBaseName("English-relations");
    EXPECT_EQ(choice.GetString("A", "b", ""), "user");
    EXPECT_EQ(CFileChoice::DefaultsIni(s.program + "/", "").UserFolder(), "");

    CQVProgramFiles files(s.program, s.user);
    // The roots were passed with a trailing slash above and without one here; both forms must lead
    // to the same folder.
    EXPECT_EQ(files.LanguageIni.ProgramFolder(), choice.ProgramFolder());
    EXPECT_EQ(files.LanguageIni.UserFolder(), choice.UserFolder());
    EXPECT_FALSE(files.LanguageIni.Required());
    EXPECT_EQ(files.LanguageIni.Extension(), "ini");
}

TEST(FileSet, CopiesUserCopiesFirstAndAtMost256) {
    Sides s;
    for (int i = 0; i < 300; ++i) {
        WriteFile(s.program + "/f" + std::to_string(i) + ".js", "p");
    }
    WriteFile(s.user + "/f1.js", "user");
    // User files are gathered first, so this one is sure to take one of the 256 places and lower
    // the number of copies by one.
    WriteFile(s.user + "/thumbs.db", "");
    CQVFileSet set;
    set.SetProgramFolder(s.program);
    set.SetUserFolder(s.user);
    // f1.js exists on both sides but counts once; otherwise this would be 301.
    EXPECT_EQ(Split(set.GetFilePaths("JS")).size(), 300u);
    EXPECT_EQ(set.GetFilePaths("css"), "");
    std::string out = s.temp.Path().string() + "/out/";
    fs::create_directories(out);
    set.CopyFiles(out, "*");
    std::size_t copied = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        (void)entry;
        ++copied;
    }
    EXPECT_EQ(copied, 255u); // 256 entries, of which thumbs.db is left out
    EXPECT_FALSE(fs::exists(out + "thumbs.db"));
    std::ifstream f1(out + "f1.js");
    std::string text;
    f1 >> text;
    EXPECT_EQ(text, "user");

    // Only the exact lower-case name is left out.
    Sides other;
    WriteFile(other.program + "/Thumbs.db", "");
    CQVFileSet capital;
    capital.SetProgramFolder(other.program);
    // This set has no user folder, which leaves other.user free to be the destination.
    capital.CopyFiles(other.user + "/", "");
    EXPECT_TRUE(fs::exists(other.user + "/Thumbs.db"));
}

TEST(Themes, ListSelectAndCopy) {
    Sides s;
    fs::create_directories(s.program + "/Classic");
    fs::create_directories(s.program + "/Modern");
    fs::create_directories(s.user + "/classic");
    WriteFile(s.program + "/System.qvs", "' rules");
    WriteFile(s.program + "/logo.png", "program logo");
    WriteFile(s.program + "/Classic/Theme.qvs", "' program theme");
    WriteFile(s.program + "/Classic/program-only.png", "");
    WriteFile(s.user + "/classic/Theme.qvs", "' user theme");
    WriteFile(s.user + "/classic/logo.png", "theme logo");
    WriteFile(s.user + "/classic/.hidden.png", "");
    CQVTheme theme;
    theme.SetProgramFolder(s.program);
    theme.SetUserFolder(s.user);
    auto themes = Split(theme.GetThemes());
    // Classic and classic count as one theme, listed in the user's spelling.
    ASSERT_EQ(themes.size(), 2u);
    EXPECT_EQ(themes[0], "classic");
    EXPECT_EQ(themes[1], "Modern");

    theme.SetName("Classic");
    EXPECT_EQ(theme.ThemeFolder(), s.user + "/classic/");
    // The prefix keeps the name as it was passed in, whereas the folder above has the spelling on
    // disk.
    EXPECT_EQ(theme.PropertyPrefix(), "Theme-Classic-");
    EXPECT_THROW(theme.SetName("Nope"), QVError);
    // Joined to either side's path this would reach the existing program folder, so the name
    // itself must be refused, not just found missing.
    EXPECT_THROW(theme.SetName("../program"), QVError);
    theme.SetName("Classic");

    std::string out = s.temp.Path().string() + "/out";
    fs::create_directories(out);
    std::vector<std::string> log;
    theme.CopyFiles(out, [&](const std::string& line) { log.push_back(line); });
    EXPECT_FALSE(fs::exists(out + "/program-only.png")); // only the chosen folder
    EXPECT_FALSE(fs::exists(out + "/Theme.qvs"));
    EXPECT_FALSE(fs::exists(out + "/.hidden.png"));
    std::ifstream logo(out + "/logo.png");
    std::string first;
    std::getline(logo, first);
    // The log below shows that the program's logo.png was copied too, so the theme's file has to
    // be written after it.
    EXPECT_EQ(first, "theme logo");
    auto has = [&](const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    };
    EXPECT_TRUE(has("Skipped " + s.program + "/System.qvs (00)"));
    EXPECT_TRUE(has("Copied " + s.program + "/logo.png (00)"));
    EXPECT_TRUE(has("Skipped " + s.user + "/classic/.hidden.png (02)"));
}

TEST(Layouts, UserFolderOverridesOneLayout) {
    Sides s;
    WriteFile(s.program + "/Standard/layout.htm", "program standard");
    WriteFile(s.program + "/Wide/layout.htm", "program wide");
    WriteFile(s.user + "/Standard/layout.htm", "user standard");
    CQVLayout layout;
    layout.SetProgramFolder(s.program);
    layout.SetUserFolder(s.user);
    auto names = Split(layout.GetLayouts());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Standard");
    EXPECT_EQ(names[1], "Wide");
    layout.SetName("standard");
    // The lookup ignores case, and the path returned has the folder's own spelling.
    EXPECT_EQ(layout.LayoutFolder(), s.user + "/Standard/");
    layout.SetName("Wide");
    EXPECT_EQ(layout.LayoutFolder(), s.program + "/Wide/");
    try {
        layout.SetName("Gone");
        FAIL();
    } catch (const QVError& e) {
        EXPECT_EQ(e.Description(), "Folder \"Gone\" not found.");
    }
}

TEST(Layouts, TemplateFallsBackToTheDefaultLayout) {
    CQVTemplate layouts;
    EXPECT_EQ(layouts.GetTemplate(4), "");
    layouts.SetText(0, "default");
    layouts.SetText(1, "main");
    // Slot 0 stands in for a slot without text of its own, so 4 gives "default" while 1 gives
    // "main". Index 16 is out of range and throws instead of falling back.
    EXPECT_EQ(layouts.GetTemplate(4), "default");
    EXPECT_EQ(layouts.GetTemplate(1), "main");
    EXPECT_THROW(layouts.GetTemplate(16), QVError);
}
