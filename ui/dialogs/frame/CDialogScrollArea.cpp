/*
 * Holds a dialog's body and keeps the window around it within the screen. FitWindow first measures
 * the window with no limit on the area, derives the limit from the room that is left, and then
 * resizes the window, whose layout asks sizeHint for the limited size. While the window shows, a
 * layout request from the body runs FitWindow again if the body's size hint has changed.
 */
#include "ui/dialogs/frame/CDialogScrollArea.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

CDialogScrollArea::CDialogScrollArea(QLayout* body, QWidget* parent) : QScrollArea(parent) {
    setObjectName("scrBody");
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    auto* page = new QWidget;
    page->setObjectName("pnlBody");
    // The window's own layout gives the margins.
    body->setContentsMargins(0, 0, 0, 0);
    page->setLayout(body);
    setWidget(page);
    page->installEventFilter(this);
}

// FitWindow itself invalidates the layouts and so can cause further layout requests; the
// comparison with m_fitted keeps these from fitting the window again and again.
bool CDialogScrollArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest && window()->isVisible() &&
        widget()->sizeHint() != m_fitted)
        FitWindow(*window(), *this);
    return QScrollArea::eventFilter(watched, event);
}

QSize CDialogScrollArea::sizeHint() const {
    const int frame = 2 * frameWidth();
    QSize size = (widget() ? widget()->sizeHint() : QSize()) + QSize(frame, frame);
    if (!m_limit.isValid())
        return size;
    // A scroll bar takes room from the other direction.
    if (size.height() > m_limit.height())
        size.rwidth() += verticalScrollBar()->sizeHint().width();
    // The width tested here already includes the vertical bar. With a limit of 500 x 600 and a bar
    // 15 wide, a body of 490 x 900 grows to 505 wide, so it needs the horizontal bar as well and
    // ends at 500 x 600.
    if (size.width() > m_limit.width())
        size.rheight() += horizontalScrollBar()->sizeHint().height();
    return size.boundedTo(m_limit);
}

QSize CDialogScrollArea::minimumSizeHint() const {
    const int line = fontMetrics().height();
    // Allows the window to be made smaller than its body, but asks for no more than a small body
    // needs.
    return sizeHint().boundedTo(QSize(12 * line, 4 * line));
}

void CDialogScrollArea::FitWindow(QWidget& window, CDialogScrollArea& area) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The window frame is known once the window shows; before, room is kept for a title bar.
    QMargins frame(window.geometry().left() - window.frameGeometry().left(),
                   window.geometry().top() - window.frameGeometry().top(),
                   window.frameGeometry().right() - window.geometry().right(),
                   window.frameGeometry().bottom() - window.geometry().bottom());
    if (!window.isVisible() || frame.isNull()) {
        const int border = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
        frame = QMargins(border, window.style()->pixelMetric(QStyle::PM_TitleBarHeight) + border,
                         border, border);
    }
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());

    // What the rest of the window takes beside the whole body, as the body is now (its
    // layout's sizes are kept from before its last changes until they are asked again).
    if (area.widget() && area.widget()->layout())
        area.widget()->layout()->invalidate();
    // The limit must be lifted before measuring, or an earlier fit would distort the result. If
    // the window then asks for a height of 1000 with a body of 900, the rest takes 100, and a room
    // of 780 leaves a limit of 680.
    area.m_limit = QSize();
    area.updateGeometry();
    if (window.layout())
        window.layout()->invalidate();
    const QSize rest = window.sizeHint() - area.sizeHint();
    area.m_limit =
        QSize(std::max(room.width() - rest.width(), 1), std::max(room.height() - rest.height(), 1));
    area.updateGeometry();
    if (window.layout())
        window.layout()->invalidate();
    area.m_fitted = area.widget() ? area.widget()->sizeHint() : QSize();

    QSize wanted = window.sizeHint();
    // Qt sets WA_Resized on an explicit resize, including the one below, so a later fit keeps at
    // least the present size as far as the room allows.
    if (window.testAttribute(Qt::WA_Resized))
        wanted = wanted.expandedTo(window.size());
    window.resize(wanted.boundedTo(room));
    if (!window.isVisible())
        return;
    // A shown window moves back into the available area.
    const QRect outer = window.frameGeometry();
    // QRect::right() is left + width - 1, hence the + 1. The max keeps the upper bound from
    // falling below the lower one, which std::clamp requires.
    const int x = std::clamp(outer.left(), available.left(),
                             std::max(available.left(), available.right() + 1 - outer.width()));
    const int y = std::clamp(outer.top(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - outer.height()));
    window.move(window.pos() + QPoint(x - outer.left(), y - outer.top()));
}
