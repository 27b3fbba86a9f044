/*
 * Computes where a picture button and its focus rectangle stand, pressed or released.
 */
#include "ui/model/PictureCommandGeometry.h"

namespace PictureCommandGeometry {

Rect FocusRectangle(const Rect& picture, bool pressed) {
    // Left 100 gives 100 - 30 = 70; pressed, it stands at 115 and 115 - 45 is 70 again.
    const int margin = pressed ? PressedMargin : Margin;
    return {picture.Left - margin, picture.Top - margin, picture.Width + 2 * Margin,
            picture.Height + 2 * Margin};
}

Rect Pressed(const Rect& picture) {
    return {picture.Left + Shift, picture.Top + Shift, picture.Width, picture.Height};
}

Rect Released(const Rect& picture) {
    return {picture.Left - Shift, picture.Top - Shift, picture.Width, picture.Height};
}

} // namespace PictureCommandGeometry
