#include "ui/window/WindowSizeAndPosition.h"

#include "ui/model/CSizeAndPosition.h"
#include "ui/model/WindowPlacementRules.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace WindowSizeAndPosition {

namespace {

WindowPlacement Normal(const QWidget& window) {
    const QRect normal =
        window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
    WindowPlacement placement;
    placement.Left = normal.left();
    placement.Top = normal.top();
    placement.Width = normal.width();
    placement.Height = normal.height();
    placement.WindowState = window.isMinimized()   ? WindowPlacement::Minimised
                            : window.isMaximized() ? WindowPlacement::Maximised
                                                   : WindowPlacement::Normal;
    return placement;
}

bool Sizable(const QWidget& window) {
    return window.minimumSize() != window.maximumSize();
}

Qt::WindowStates StateFlags(int32_t state) {
    switch (state) {
    case WindowPlacement::Minimised:
        return Qt::WindowMinimized;
    case WindowPlacement::Maximised:
        return Qt::WindowMaximized;
    default:
        return Qt::WindowNoState;
    }
}

} // namespace

QSize AvailableSize(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

QSize RoomOnScreen(const QWidget& window) {
    const QSize available = AvailableSize(window);
    // The window's size leaves out the frame and title bar the desktop draws around it.
    const QStyle* style = window.style();
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight);
    return {std::max(1, available.width() - 2 * frame),
            std::max(1, available.height() - title - 2 * frame)};
}

void CenterOnScreen(QWidget& window) {
    const QSize screen = AvailableSize(window);
    const WindowPlacement centred =
        WindowPlacementRules::CenterOnScreen(Normal(window), screen.width(), screen.height());
    window.move(centred.Left, centred.Top);
}

void RestoreOrCenter(CSizeAndPosition& stored, QWidget& window, bool neverMinimized) {
    if (!stored.HasStoredPosition()) {
        CenterOnScreen(window);
        return;
    }
    const QSize screen = AvailableSize(window);
    const WindowPlacement current = Normal(window);
    WindowPlacement placement = stored.RestorePosition(current, screen.width(), screen.height(),
                                                       Sizable(window), neverMinimized);
    if (Sizable(window)) {
        const QSize room = RoomOnScreen(window);
        placement.Width = std::min(placement.Width, room.width());
        placement.Height = std::min(placement.Height, room.height());
    }
    if (placement.Left != current.Left || placement.Top != current.Top ||
        placement.Width != current.Width || placement.Height != current.Height)
        window.setGeometry(placement.Left, placement.Top, placement.Width, placement.Height);
    if (placement.WindowState != WindowPlacementRules::KeepState)
        window.setWindowState(StateFlags(placement.WindowState));
}

void SavePosition(CSizeAndPosition& stored, const QWidget& window) {
    stored.SavePosition(Normal(window));
}

void RestoreGrid(CSizeAndPosition& stored, QHeaderView& header) {
    std::vector<int32_t> current;
    for (int column = 0; column < header.count(); ++column)
        current.push_back(header.sectionSize(column));
    const std::vector<int32_t> widths = stored.RestoreGrid(current);
    for (int column = 0; column < header.count(); ++column)
        if (widths[static_cast<std::size_t>(column)] != current[static_cast<std::size_t>(column)])
            header.resizeSection(column, widths[static_cast<std::size_t>(column)]);
}

void SaveGrid(CSizeAndPosition& stored, const QHeaderView& header) {
    std::vector<int32_t> widths;
    for (int column = 0; column < header.count(); ++column)
        widths.push_back(header.sectionSize(column));
    stored.SaveGrid(widths);
}

} // namespace WindowSizeAndPosition
