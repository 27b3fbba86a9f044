/*
 * Moves a picture widget and the focus shape around it as the window reports focus and mouse
 * events. The geometry rules work in twips, so widget rectangles are converted on the way in and
 * back to pixels on the way out. Press and Release set m_pressed, which ShowFocus passes on when
 * it works out the focus rectangle.
 */
#include "ui/controls/CPictureCommand.h"

#include "ui/model/PictureCommandGeometry.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace {

using PictureCommandGeometry::Rect;
using PictureCommandGeometry::TwipsPerPixel;

Rect Twips(const QRect& pixels) {
    return {pixels.left() * TwipsPerPixel, pixels.top() * TwipsPerPixel,
            pixels.width() * TwipsPerPixel, pixels.height() * TwipsPerPixel};
}

QRect Pixels(const Rect& twips) {
    return {twips.Left / TwipsPerPixel, twips.Top / TwipsPerPixel, twips.Width / TwipsPerPixel,
            twips.Height / TwipsPerPixel};
}

// The focus rectangle, drawn by the style the way it marks a tool button that has the focus.
class FocusShape : public QWidget {
public:
    explicit FocusShape(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // Set by hand because this widget never has the focus itself, and some styles draw the
        // frame only for keyboard focus.
        option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        option.backgroundColor = palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
};

} // namespace

// The parent owns the shape and deletes it.
QWidget* CPictureCommand::MakeFocusShape(QWidget* parent) {
    auto* shape = new FocusShape(parent);
    shape->setObjectName("shpFocus");
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    shape->hide();
    return shape;
}

// Reads the picture's geometry at the time of the call. Press and Release leave the shape where it
// is, so it follows the picture only through another call.
void CPictureCommand::ShowFocus(QWidget& picture, QWidget& focusShape) {
    focusShape.setGeometry(
        Pixels(PictureCommandGeometry::FocusRectangle(Twips(picture.geometry()), m_pressed)));
    // Hidden and shown again so that it is drawn afresh at its new place, above the picture.
    focusShape.hide();
    focusShape.show();
    focusShape.raise();
}

void CPictureCommand::HideFocus(QWidget&, QWidget& focusShape) {
    focusShape.hide();
}

// The new place is worked out from the current one and no resting place is stored, so each Press
// needs its Release.
void CPictureCommand::Press(QWidget& picture, QWidget&) {
    m_pressed = true;
    picture.setGeometry(Pixels(PictureCommandGeometry::Pressed(Twips(picture.geometry()))));
}

void CPictureCommand::Release(QWidget& picture, QWidget&) {
    m_pressed = false;
    picture.setGeometry(Pixels(PictureCommandGeometry::Released(Twips(picture.geometry()))));
}
