#pragma once

// A small picture that behaves as a push button: while it has the focus a focus rectangle
// stands around it, and while the mouse button is held on it the picture sits a little
// further right and down. Distances are in twips (15 to a pixel on a standard screen).
namespace PictureCommandGeometry {

constexpr int Margin = 30;
constexpr int PressedMargin = 45;
constexpr int Shift = 15;
constexpr int TwipsPerPixel = 15;

struct Rect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The focus rectangle around the picture as it stands; a pressed picture stands Shift further
// right and down, so the larger margin keeps the rectangle where it is for the released one.
Rect FocusRectangle(const Rect& picture, bool pressed);
// The picture moved Shift right and down (pressing) or back (releasing); its size stays.
Rect Pressed(const Rect& picture);
Rect Released(const Rect& picture);

} // namespace PictureCommandGeometry
