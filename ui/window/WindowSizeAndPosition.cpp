#include "ui/window/WindowSizeAndPosition.h"

#include "ui/model/CSizeAndPosition.h"
#include "ui/model/WindowPlacementRules.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QWidget>

#include <vector>

namespace WindowSizeAndPosition {

namespace {

QSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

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

void CenterOnScreen(QWidget& window) {
    const QSize screen = ScreenSize();
    const WindowPlacement centred =
        WindowPlacementRules::CenterOnScreen(Normal(window), screen.width(), screen.height());
    window.move(centred.Left, centred.Top);
}

void RestoreOrCenter(CSizeAndPosition& stored, QWidget& window, bool neverMinimized) {
    if (!stored.HasStoredPosition()) {
        CenterOnScreen(window);
        return;
    }
    const QSize screen = ScreenSize();
    const WindowPlacement current = Normal(window);
    const WindowPlacement placement = stored.RestorePosition(
        current, screen.width(), screen.height(), Sizable(window), neverMinimized);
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
