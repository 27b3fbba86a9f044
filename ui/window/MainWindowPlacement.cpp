/*
 * Restores and stores the main window's rectangle together with its maximised or minimised state.
 * Restore sizes the window to fit the screen first, then either centres it or applies the stored
 * placement, fitted to the screen.
 */
#include "ui/window/MainWindowPlacement.h"

#include "ui/model/CQVProgram.h"
#include "ui/model/WindowPlacementRules.h"
#include "ui/window/ChildWindowPlacement.h"
#include "ui/window/WindowSizeAndPosition.h"

#include <QSize>
#include <QWidget>

#include <algorithm>

namespace MainWindowPlacement {

namespace {

// The window's design size, where nothing else is known.
constexpr int DesignWidth = 960;
constexpr int DesignHeight = 680;

} // namespace

void Restore(QWidget& window, CQVProgram& program) {
    const WindowPlacement stored = program.Placement_Load();
    const QSize screenSize = WindowSizeAndPosition::AvailableSize(window);
    const QSize room = WindowSizeAndPosition::RoomOnScreen(window);
    // Done before the window is measured, as these values feed both the centring and the restore.
    // With room for 800 by 600 the window gets that size; with ample room it gets 960 by 680.
    window.resize(std::min(DesignWidth, room.width()), std::min(DesignHeight, room.height()));
    WindowPlacement current;
    current.Left = window.x();
    current.Top = window.y();
    current.Width = window.width();
    current.Height = window.height();
    if (!WindowPlacementRules::HasStored(stored)) {
        const WindowPlacement centred =
            WindowPlacementRules::CenterOnScreen(current, screenSize.width(), screenSize.height());
        window.move(centred.Left, centred.Top);
        return;
    }
    // A place or size stored on a larger screen, or at another scale, comes back wholly on
    // this one.
    const WindowPlacement placement = WindowSizeAndPosition::OnScreen(
        window, WindowPlacementRules::Restore(stored, current, screenSize.width(),
                                              screenSize.height(), true, true));
    // The normal rectangle is set before maximising, so that leaving the maximised state returns
    // to it.
    window.setGeometry(placement.Left, placement.Top, placement.Width, placement.Height);
    // A placement still marked minimised matches neither case and leaves the window state alone.
    if (placement.WindowState == WindowPlacement::Maximised)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    else if (placement.WindowState == WindowPlacement::Normal)
        window.setWindowState(window.windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
}

void Store(const QWidget& window, CQVProgram& program) {
    WindowPlacement placement = ChildWindowPlacement::NormalPlacement(window);
    // Minimised is tested first, as a window can be both minimised and maximised. The rectangle
    // above is the normal one in each case.
    placement.WindowState = window.isMinimized()   ? WindowPlacement::Minimised
                            : window.isMaximized() ? WindowPlacement::Maximised
                                                   : WindowPlacement::Normal;
    program.Placement_Store(placement);
}

} // namespace MainWindowPlacement
