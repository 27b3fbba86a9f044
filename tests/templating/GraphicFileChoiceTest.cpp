#include "TemplatingTestSupport.h"

#include "templating/CQVGraphicFileChoice.h"

#include <gtest/gtest.h>

using namespace TemplatingTest;

namespace {

// A 1 x 1 GIF.
const std::string OnePixelGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                              "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
                              "\x00\x02\x02\x44\x01\x00;",
                              42);

} // namespace

TEST(SiteGraphics, FolderOrderSubFoldersAndRefusedNames) {
    TempFolder temp;
    WriteFile(temp / "program/home.gif", OnePixelGif);
    WriteFile(temp / "program/next.bmp", "x");
    WriteFile(temp / "input/Home.PNG", OnePixelGif);
    WriteFile(temp / "input/Buttons/next.gif", OnePixelGif);
    WriteFile(temp / "secret.gif", OnePixelGif);
    CQVGraphicFileChoice graphics((temp / "input").string(), (temp / "missing").string(), "",
                                  (temp / "program").string());

    EXPECT_EQ(graphics.GetFileName("home"), "Home.PNG"); // the input folder wins
    EXPECT_EQ(graphics.GetFilePath("buttons/next"), (temp / "input/Buttons/next.gif").string());
    EXPECT_EQ(graphics.GetFilePath("next"), ""); // a bmp is no site graphic
    for (const char* name : {"", "../secret", "/etc/passwd", "C:\\x", "a/../../secret"})
        EXPECT_EQ(graphics.GetFilePath(name), "") << name;

    int32_t width = 0;
    int32_t height = 0;
    EXPECT_TRUE(graphics.GetImageSize(graphics.GetFilePath("home"), width, height));
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
    EXPECT_FALSE(graphics.GetImageSize((temp / "program/next.bmp").string(), width, height));
}
