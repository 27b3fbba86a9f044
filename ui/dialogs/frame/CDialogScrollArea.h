#pragma once

#include <QScrollArea>

class QBoxLayout;
class QLayout;

// The body of a dialog in a scroll area that asks for the body's whole size, as far as the
// screen allows: on a small or scaled screen the body scrolls while the rows below it (the
// OK and Cancel buttons) stay in view. While the window shows, a body that grows or shrinks
// (rows shown or hidden) refits it.
class CDialogScrollArea : public QScrollArea {
    Q_OBJECT

public:
    // Puts the body into the area, which takes the place of the dialog's first layout item.
    CDialogScrollArea(QLayout* body, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Sizes the window to show its body whole where its screen's available area allows
    // (at least the size it was given before), scrolling the body when the area is smaller,
    // and moves it into that area. Call before the window shows.
    static void FitWindow(QWidget& window, CDialogScrollArea& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The body's size when the window was last fitted.
    QSize m_fitted;
    // The most the area may ask for: the screen's available area less the window's frame and
    // the rest of the window.
    QSize m_limit;
};
