/*
 * Translates between Qt's view of a window or header and the plain placement and width values that
 * CSizeAndPosition stores. Restoring reads the window's present placement, lets the store answer
 * with the wanted one, fits that to a screen and applies it; saving runs the same translation the
 * other way. The arithmetic of fitting and centring is left to WindowPlacementRules, while the
 * code here supplies screen, frame and resizability. No state is kept between calls.
 */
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

// Reads the place the window has when neither maximised nor minimised, together with its present
// state. For a maximised window geometry() would give the full-screen size, and saving that would
// lose the size to return to.
WindowPlacement Normal(const QWidget& window) {
    const QRect normal =
        window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
    WindowPlacement placement;
    placement.Left = normal.left();
    placement.Top = normal.top();
    placement.Width = normal.width();
    placement.Height = normal.height();
    // Minimised is tested first, so a window that carries both flags counts as minimised.
    placement.WindowState = window.isMinimized()   ? WindowPlacement::Minimised
                            : window.isMaximized() ? WindowPlacement::Maximised
                                                   : WindowPlacement::Normal;
    return placement;
}

// A window of fixed size has equal minimum and maximum sizes, as setFixedSize makes them.
bool Sizable(const QWidget& window) {
    return window.minimumSize() != window.maximumSize();
}

// The frame and title bar the desktop draws around a window, as the window's style measures
// them.
WindowPlacementRules::WindowFrame Frame(const QWidget& window) {
    const QStyle* style = window.style();
    return {style->pixelMetric(QStyle::PM_DefaultFrameWidth),
            style->pixelMetric(QStyle::PM_TitleBarHeight)};
}

// Any value other than the two named states, Normal included, gives a plain window.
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
    // Without any screen a nominal 1024 by 768 stands in, so callers always have a size to work
    // with.
    return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

QSize RoomOnScreen(const QWidget& window) {
    const QSize available = AvailableSize(window);
    // The window's size leaves out the frame and title bar the desktop draws around it.
    const WindowPlacementRules::WindowFrame frame = Frame(window);
    // With 1920 by 1040 available, a border of 4 and a title of 30, the room is 1912 by 1002. The
    // lower bound of 1 keeps the size positive on a tiny screen.
    return {std::max(1, available.width() - 2 * frame.Border),
            std::max(1, available.height() - frame.Title - 2 * frame.Border)};
}

WindowPlacement OnScreen(const QWidget& window, const WindowPlacement& placement) {
    // The middle decides the screen: a placement at Left 1900 with Width 400 has its middle at
    // 2100, so it belongs to a screen that begins at 1920, although its left edge lies on the one
    // before.
    const QPoint middle(placement.Left + placement.Width / 2, placement.Top + placement.Height / 2);
    const QScreen* screen = QGuiApplication::screenAt(middle);
    if (!screen)
        screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return placement;
    // The origin goes along with the size, because a screen beside or above the primary one does
    // not start at 0, 0.
    const QRect available = screen->availableGeometry();
    return WindowPlacementRules::KeepOnScreen(
        placement, {available.left(), available.top(), available.width(), available.height()},
        Frame(window), Sizable(window));
}

void CenterOnScreen(QWidget& window) {
    const QSize screen = AvailableSize(window);
    const WindowPlacement centred =
        WindowPlacementRules::CenterOnScreen(Normal(window), screen.width(), screen.height());
    window.move(centred.Left, centred.Top);
}

// Without a stored position the window keeps its size and is only centred. Otherwise the current
// placement goes to the store, and its answer passes through OnScreen before use.
void RestoreOrCenter(CSizeAndPosition& stored, QWidget& window, bool neverMinimized) {
    if (!stored.HasStoredPosition()) {
        CenterOnScreen(window);
        return;
    }
    const QSize screen = AvailableSize(window);
    const WindowPlacement current = Normal(window);
    const WindowPlacement placement =
        OnScreen(window, stored.RestorePosition(current, screen.width(), screen.height(),
                                                Sizable(window), neverMinimized));
    // The geometry is set before the state, so that a window restored maximised has its stored
    // normal size to go back to. KeepState leaves the window's state alone.
    if (placement.Left != current.Left || placement.Top != current.Top ||
        placement.Width != current.Width || placement.Height != current.Height)
        window.setGeometry(placement.Left, placement.Top, placement.Width, placement.Height);
    if (placement.WindowState != WindowPlacementRules::KeepState)
        window.setWindowState(StateFlags(placement.WindowState));
}

void SavePosition(CSizeAndPosition& stored, const QWidget& window) {
    stored.SavePosition(Normal(window));
}

// Passes the current widths to the store and resizes just the columns whose answer differs. The
// answer is indexed by column, so it must hold at least as many widths as the header has sections.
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
