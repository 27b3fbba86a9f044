#include "items/CQVUIconDescription.h"
#include "media/CImageUtility.h"
#include "tests/items/ItemTestSupport.h"
#include "tests/media/TestImages.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(IconDescriptionItem, ShowsASiteGraphicByItsFileNameAndSize) {
    ScratchFolder folder;
    TestImages::Png(folder.Path() / "key.png", 16, 12);
    TestImages::WriteBytes(folder.Path() / "broken.png", "not a picture");
    UserItemServices services;
    services.Images = std::make_shared<CImageUtility>();
    services.TagClose = "/>";
    std::vector<std::string> asked;
    // Records the names the item looks up, so that the test can tell a name that was looked up in
    // vain from one that was dropped before the lookup.
    services.GraphicPath = [&](const std::string& name) {
        asked.push_back(name);
        if (name == "key" || name == "broken")
            return (folder.Path() / (name + ".png")).string();
        return std::string();
    };
    CQVUIconDescription item{services};
    ItemMarkup markup;
    auto row = [&](const std::string& values) {
        CScriptPage page = NewPage();
        return item.GetSubPageContent(markup.Item("<item>" + values + "</item>"), page, "");
    };
    EXPECT_EQ(row("<title>key</title><description>The key</description>"),
              "<tr><td class=\"icondesc-icon\"><img src=\"key.png\" alt=\"\" class=\"icon\" "
              "width=\"16\" height=\"12\"/></td><td>The key</td></tr>\r\n");
    // A graphic that cannot be found or measured leaves the icon cell empty.
    for (const char* name : {"missing", "broken", "None", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(row(std::string("<type>Image</type><title>") + name + "</title>"),
                  "<tr><td class=\"icondesc-icon\"></td><td></td></tr>\r\n");
    }
    // "None" and the empty title are absent here: the item leaves them out before it asks for a
    // path, while "missing" and "broken" are asked for and fail afterwards.
    EXPECT_EQ(asked, (std::vector<std::string>{"key", "missing", "broken"}));
}

} // namespace
