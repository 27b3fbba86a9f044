#pragma once

class QFrame;
class QWidget;

// Makes a small picture behave as a push button: a dotted rectangle (the window's one focus
// shape) stands around it while it has the focus, and the picture dips right and down while
// the mouse button is held on it. The window passes the picture's focus and mouse events on;
// the click itself stays the window's business.
class CPictureCommand {
public:
    // The focus shape: a grey dotted rectangle, hidden until a picture takes the focus, that
    // lets the mouse through to what lies under it.
    static QFrame* MakeFocusShape(QWidget* parent);

    void ShowFocus(QWidget& picture, QWidget& focusShape);
    void HideFocus(QWidget& picture, QWidget& focusShape);
    void Press(QWidget& picture, QWidget& focusShape);
    void Release(QWidget& picture, QWidget& focusShape);
    bool Pressed() const { return m_pressed; }

private:
    bool m_pressed = false;
};
