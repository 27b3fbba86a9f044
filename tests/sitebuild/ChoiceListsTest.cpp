#include "foundation/ProgramIniSettings.h"
#include "sitebuild/CQVProgramFolderLists.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVProgramFiles.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The user's themes, layouts, menus, formats and script modules were missing from the property
// editor's lists, so a theme kept in the user data folder could not be chosen; and quorvel.ini's
// own lists were missing from unattended builds, which then refused a pd.xml that names one.
TEST(ChoiceLists, OverTheProgramAndUserFoldersAndQuorvelIni) {
    ScratchFolder temp;
    const auto program = temp.Path() / "program";
    const auto user = temp.Path() / "user";
    for (const char* file :
         {"Defaults/English.sdf", "Themes/Classic/Theme.qvs", "Layouts/Plain/layout.htm",
          "Menus/Bar.qvs", "Scripts/Formats/Standard.xsl", "Scripts/Header/Banner.qvi",
          "Sorts/English.qvs", "Sorts/notes.txt"})
        temp.Write("program/" + std::string(file), "x");
    temp.Write("program/quorvel.ini", "[ColourChoices]\nColour1=Red\nColour2=Blue\n");
    for (const char* file : {"Themes/Mine/Theme.qvs", "Themes/classic/Theme.qvs",
                             "Layouts/Wide/layout.htm", "Menus/Tabs.qvs", "Scripts/Formats/Own.xsl",
                             "Scripts/Header/Crest.qvi", "Sorts/Private.qvs"})
        temp.Write("user/" + std::string(file), "x");
    temp.Write("user/quorvel.ini", "[ColourChoices]\nColour2=Green\n");

    CQVProgramFiles files(program.string(), user.string());
    ProgramIniSettings ini;
    ini.LanguageNames = "English (U.S.)||Deutsch";
    CQVProgramFolderLists lists(program, files, ini);
    // The user's copy of a name is listed once, as the user spells it.
    EXPECT_EQ(lists.FolderList("Themes"), "Mine||classic");
    EXPECT_EQ(lists.FolderList("Layouts"), "Plain||Wide");
    EXPECT_EQ(lists.FileList("Menus"), "Bar||Tabs");
    EXPECT_EQ(lists.FileList("Scripts\\Formats"), "Own||Standard");
    EXPECT_EQ(lists.FileList("Scripts\\Header"), "Banner||Crest");
    // Sort tables are the program's own.
    EXPECT_EQ(lists.FileList("Sorts"), "English");
    EXPECT_EQ(lists.IniList("Colour"), "Red||Green");
    EXPECT_EQ(lists.IniList("Language"), "English (U.S.)||Deutsch");

    temp.Write("pd.xml", "<pd><s><n>Group</n><s><n>Styles</n>"
                         "<p t=\"Choice\"><n>Theme</n><x src=\"folders:Themes\"/></p>"
                         "<p t=\"Choice\"><n>Colour</n><x src=\"ini:Colour\">None</x></p>"
                         "</s></s></pd>");
    CQVSiteDocuments documents;
    documents.Properties_Load(temp.Path() / "pd.xml", lists);
    EXPECT_EQ(XmlDoc::ChildText(documents.FindDefinition("Styles.Theme"), "x"), "Mine||classic");
    EXPECT_EQ(XmlDoc::ChildText(documents.FindDefinition("Styles.Colour"), "x"),
              "None||Red||Green");
}

} // namespace
