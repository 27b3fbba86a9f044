/*
 * Builds a small site whose page script asks for theme graphics and compares the whole page
 * written with the expected text. The program's data folder is first copied into the test's own
 * folder, so GIFs can be added to a theme without touching the source tree. Graphics, setting and
 * page must be in place before Run, which reads them for the build.
 */
#include "tests/sitebuild/BuildFixture.h"

#include "sitebuild/CQVUnattendedBuild.h"
#include "sitebuild/CommandLineSwitches.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// A 2 x 1 GIF.
const std::string TwoByOneGif("GIF89a\x02\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                              "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x02\x00\x01\x00"
                              "\x00\x02\x02\x44\x01\x00;",
                              42);

TEST(SiteGraphicsBuild, PageScriptsShowTheThemesGraphics) {
    BuildSite site;
    const fs::path program = site.Folder() / "program";
    fs::copy(fs::path(QV_SOURCE_DIR) / "data", program, fs::copy_options::recursive);
    // Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of the
    // statement, so the files are complete before the build.
    for (const char* name : {"home.gif", "next.gif"})
        std::ofstream(program / "Themes" / "Simple Blue" / name, std::ios::binary) << TwoByOneGif;
    site.EditSdf(
        {{Setting("Button Images", "Ignore"), Setting("Button Images", "Use Button Images")}});
    site.Write("secret.gif", TwoByOneGif);
    site.Write("site-i/graphics.htm",
               "[<%= Site.GetImage(\"home\", \"h\", \"Home \"\"page\"\"\", \"\") %>]\r\n"
               "[<%= Site.GetImageFile(\"home\") %>]\r\n"
               "[<%= Page.GetPageImage(\"home\", \"\", \"\", \"\") %>]\r\n"
               "[<%= Page.NextPageItem.ImageFile %>]\r\n"
               "[<%= Site.GetImage(\"../secret\", \"\", \"\", \"\") %>]\r\n");
    std::ostringstream out;
    CQVUnattendedBuild build(program, site.Folder() / "settings", out);
    ASSERT_EQ(build.Run(CommandLineSwitches::Parse("/MX " + site.Sdf().string())),
              CQVUnattendedBuild::Success)
        << out.str() << site.Log();
    // Width 2 and height 1 match the GIF. The doubled quotes in the script stand for single ones,
    // which come out as &quot;, and the name with ../ yields empty text.
    EXPECT_EQ(
        ReadText(site.Output() / "graphics.htm"),
        "[<img width=\"2\" height=\"1\" src=\"home.gif\" id=\"h\" "
        "alt=\"Home &quot;page&quot;\" title=\"\">]\r\n"
        "[home.gif]\r\n"
        "[<img class=\"qv-pageimage\" width=\"2\" height=\"1\" src=\"home.gif\" alt=\"\">]\r\n"
        "[next.gif]\r\n"
        "[]\r\n");
}

} // namespace
