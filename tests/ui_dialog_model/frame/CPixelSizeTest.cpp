#include "ui/dialogs/frame/CPixelSize.h"

#include "sitedef/XmlDoc.h"

#include <gtest/gtest.h>

namespace {

// A size the item holds only in part keeps the dialog's value for the other half, and writes
// both back under the item's names, width first, an empty one as an empty element.
TEST(PixelSize, LoadsWhatTheItemHoldsAndSavesBoth) {
    XmlDoc document = XmlDoc::FromString(
        "<item><thumb-width>80</thumb-width><box-height></box-height></item>", "test");
    CPixelSize thumb{"100", "120"};
    thumb.Load(document.Root(), "thumb");
    EXPECT_EQ(thumb.Width, "80");
    EXPECT_EQ(thumb.Height, "120");
    CPixelSize box{"100", "150"};
    box.Load(document.Root(), "box");
    EXPECT_EQ(box.Width, "100");
    EXPECT_EQ(box.Height, "");

    XmlDoc saved = XmlDoc::WithRoot("item");
    box.Save(saved.Root(), "box");
    thumb.Save(saved.Root(), "thumb");
    EXPECT_EQ(XmlDoc::OuterXml(saved.Root()),
              "<item><box-width>100</box-width><box-height/>"
              "<thumb-width>80</thumb-width><thumb-height>120</thumb-height></item>");
}

} // namespace
