/*
 * Checks how a graphic's name without extension is resolved to a file across several folders, and
 * how the choosable names are listed. The folders are searched in a fixed order and the first
 * match wins; here input comes before program and theme before user. A folder missing when it is
 * set is passed over, while one that disappears later raises an error on reading.
 */
#include "TemplatingTestSupport.h"

#include "platform/base/QVError.h"
#include "templating/CQVGraphicFileChoice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace TemplatingTest;

namespace {

// A 1 x 1 GIF.
const std::string OnePixelGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                              "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
                              "\x00\x02\x02\x44\x01\x00;",
                              42);

} // namespace

TEST(SiteGraphics, FolderOrderSubFoldersAndRefusedNames) {
    ScratchFolder temp;
    WriteFile(temp.Path() / "program/home.gif", OnePixelGif);
    WriteFile(temp.Path() / "program/next.bmp", "x");
    WriteFile(temp.Path() / "input/Home.PNG", OnePixelGif);
    WriteFile(temp.Path() / "input/Buttons/next.gif", OnePixelGif);
    // Lies beside the input folder, where "../secret" and "a/../../secret" would lead, so the
    // empty results below come from refusing the name and not from a missing file.
    WriteFile(temp.Path() / "secret.gif", OnePixelGif);
    CQVGraphicFileChoice graphics((temp.Path() / "input").string(),
                                  (temp.Path() / "missing").string(), "",
                                  (temp.Path() / "program").string());

    EXPECT_EQ(graphics.GetFileName("home"), "Home.PNG"); // the input folder wins
    EXPECT_EQ(graphics.GetFilePath("buttons/next"),
              (temp.Path() / "input/Buttons/next.gif").string());
    // Buttons/next.gif is not found either: a sub-folder is searched only when the name includes
    // it.
    EXPECT_EQ(graphics.GetFilePath("next"), ""); // a bmp is no site graphic
    for (const char* name : {"", "../secret", "/etc/passwd", "C:\\x", "a/../../secret"})
        EXPECT_EQ(graphics.GetFilePath(name), "") << name;

    int32_t width = 0;
    int32_t height = 0;
    // Home.PNG holds GIF bytes, so the size must be read from the content and not judged by the
    // extension.
    EXPECT_TRUE(graphics.GetImageSize(graphics.GetFilePath("home"), width, height));
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
    EXPECT_FALSE(graphics.GetImageSize((temp.Path() / "program/next.bmp").string(), width, height));
}

TEST(SiteGraphics, FoldersReadBackWithSlashOrEmptyWhenMissing) {
    ScratchFolder temp;
    WriteFile(temp.Path() / "theme/home.gif", OnePixelGif);
    WriteFile(temp.Path() / "user/home.gif", OnePixelGif);
    CQVGraphicFileChoice graphics;
    EXPECT_EQ(graphics.GetFilePath("home"), ""); // no folders at all
    graphics.SetThemeFolder((temp.Path() / "theme").string());
    graphics.SetUserThemesFolder((temp.Path() / "user").string());
    EXPECT_EQ(graphics.ThemeFolder(), (temp.Path() / "theme").string() + "/");
    // Both folders hold a home.gif, so this shows that the theme folder is searched before the
    // user's.
    EXPECT_EQ(graphics.GetFilePath("home"), (temp.Path() / "theme/home.gif").string());
    // A folder that does not exist empties its slot, so the lower slot is searched.
    graphics.SetThemeFolder((temp.Path() / "gone").string());
    EXPECT_EQ(graphics.ThemeFolder(), "");
    EXPECT_EQ(graphics.GetFilePath("home"), (temp.Path() / "user/home.gif").string());
}

TEST(SiteGraphics, ChoicesListEveryGraphicNameOnceAndSorted) {
    // Starts with a separator so that it can be appended straight to "none", which stays in front
    // of the sorted names.
    const std::string builtIn =
        "||background||border||charts||documents||email||home||leftborder||line||links"
        "||masterindex||next||photos||places||previous||records||sources||surnameindex";
    ScratchFolder temp;
    CQVGraphicFileChoice graphics;
    EXPECT_EQ(graphics.GetChoices(), "none" + builtIn);

    WriteFile(temp.Path() / "theme/Logo.GIF", OnePixelGif);
    // A gif like the others, yet absent from the list expected below.
    WriteFile(temp.Path() / "theme/sys-arrow.gif", OnePixelGif);
    WriteFile(temp.Path() / "theme/Zebra.jpeg", OnePixelGif);
    WriteFile(temp.Path() / "theme/notes.txt", "");
    WriteFile(temp.Path() / "theme/buttons/deep.png", OnePixelGif); // sub-folders are not listed
    WriteFile(temp.Path() / "theme/HOME.png", OnePixelGif);         // a built-in name stays once
    WriteFile(temp.Path() / "input/logo.jpg", OnePixelGif);         // in two folders, listed once
    WriteFile(temp.Path() / "input/Alpha.png", OnePixelGif);
    graphics.SetThemeFolder((temp.Path() / "theme").string());
    graphics.SetInputFolder((temp.Path() / "input").string());
    // Splices the new names into the built-in list. The first slice ends after leftborder, "logo"
    // sorts between links and masterindex, and the second slice runs to the end before "zebra".
    // Names are given in lower case without extension.
    EXPECT_EQ(graphics.GetChoices(), "none||alpha" + builtIn.substr(0, builtIn.find("||line")) +
                                         "||line||links||logo" +
                                         builtIn.substr(builtIn.find("||masterindex")) + "||zebra");
}

TEST(SiteGraphics, FolderRemovedAfterItWasSetRaisesItsError) {
    ScratchFolder temp;
    WriteFile(temp.Path() / "input/x.txt", "");
    CQVGraphicFileChoice graphics;
    graphics.SetInputFolder((temp.Path() / "input").string());
    // Removed only after the setter has accepted it; removed earlier, the slot would be empty and
    // nothing would be read or raised.
    std::filesystem::remove_all(temp.Path() / "input");
    // Pairs a call with its method name, which is used to build the expected error source.
    struct Case {
        const char* operation;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"GetFilePath", [&] { graphics.GetFilePath("home"); }},
        {"GetChoices", [&] { graphics.GetChoices(); }},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Unlike FAIL, this does not leave the test, so the remaining case still runs.
            ADD_FAILURE() << c.operation << " raised nothing";
        } catch (const QVError& error) {
            EXPECT_EQ(error.Source(), std::string("[CQVGraphicFileChoice.") + c.operation + "]");
            // Only this part of the message is compared; the text around it may vary.
            EXPECT_NE(std::string(error.what())
                          .find(" reading folder " + (temp.Path() / "input").string()),
                      std::string::npos)
                << error.what();
        }
    }
}
