#pragma once

class CQVProgram;
class QWidget;

// The main window's placement in the program's settings: restored where the user left it,
// maximised again if it was, wholly on the screen it opens on; centred with its design size
// when nothing is stored.
namespace MainWindowPlacement {

void Restore(QWidget& window, CQVProgram& program);
void Store(const QWidget& window, CQVProgram& program);

} // namespace MainWindowPlacement
