#pragma once

class QWidget;

// Makes a small picture behave as a push button: a focus rectangle (the window's one focus
// shape) stands around it while it has the focus, and the picture dips right and down while
// the mouse button is held on it. The window passes the picture's focus and mouse events on;
// the click itself stays the window's business.
class CPictureCommand {
public:
    // The focus shape: the style's focus rectangle, as a tool button draws it, hidden until a
    // picture takes the focus; the mouse goes through it to what lies under it.
    static QWidget* MakeFocusShape(QWidget* parent);

    void ShowFocus(QWidget& picture, QWidget& focusShape);
    void HideFocus(QWidget& picture, QWidget& focusShape);
    void Press(QWidget& picture, QWidget& focusShape);
    void Release(QWidget& picture, QWidget& focusShape);
    bool Pressed() const { return m_pressed; }

private:
    bool m_pressed = false;
};
