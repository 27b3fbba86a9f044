/*
 * Puts a secondary window back at its stored place, or centres it, and stores its normal rectangle
 * under the caller's key.
 */
#include "ui/window/ChildWindowPlacement.h"

#include "ui/model/CQVProgram.h"
#include "ui/window/WindowSizeAndPosition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ChildWindowPlacement {

void Restore(QWidget& window, CQVProgram& program, const char* key) {
    const WindowPlacement stored = program.Placement_Load(key);
    if (stored.Stored()) {
        const WindowPlacement placement = WindowSizeAndPosition::OnScreen(window, stored);
        window.setGeometry(placement.Left, placement.Top, placement.Width, placement.Height);
        return;
    }
    // Without an owner the window is centred on the primary screen.
    QRect around;
    if (const QWidget* owner = window.parentWidget())
        around = owner->window()->geometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        around = screen->availableGeometry();
    // Lines up the two centres: a 400 by 300 window over an owner at 100, 100 of 800 by 600 goes
    // to 300, 250.
    window.move(around.center() - window.rect().center());
}

void Store(const QWidget& window, CQVProgram& program, const char* key) {
    program.Placement_Store(NormalPlacement(window), key);
}

WindowPlacement NormalPlacement(const QWidget& window) {
    // For a maximised window this is the rectangle it returns to, not the one it fills now.
    const QRect normal =
        window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    WindowPlacement placement;
    placement.Left = normal.left();
    placement.Top = normal.top();
    placement.Width = normal.width();
    placement.Height = normal.height();
    return placement;
}

} // namespace ChildWindowPlacement
