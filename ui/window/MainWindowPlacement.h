#pragma once

class CQVProgram;
class QWidget;

// The main window's placement in the program's settings: restored where the user left it,
// maximised again if it was, never larger than this screen has room for; centred with its
// design size when nothing is stored.
namespace MainWindowPlacement {

void Restore(QWidget& window, CQVProgram& program);
void Store(const QWidget& window, CQVProgram& program);

} // namespace MainWindowPlacement
