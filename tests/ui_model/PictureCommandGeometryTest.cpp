#include "ui/model/PictureCommandGeometry.h"

#include <gtest/gtest.h>

using namespace PictureCommandGeometry;

namespace {

TEST(PictureCommandGeometryTest, FocusRectangleStaysPutWhilePressed) {
    const Rect picture{300, 450, 240, 240};
    const Rect around{270, 420, 300, 300};
    EXPECT_EQ(FocusRectangle(picture, false), around);
    // Focus first, then the press: the picture dips, the rectangle stays.
    const Rect down = Pressed(picture);
    EXPECT_EQ(down, (Rect{315, 465, 240, 240}));
    EXPECT_EQ(FocusRectangle(down, true), around);
    EXPECT_EQ(Released(down), picture);
}

} // namespace
