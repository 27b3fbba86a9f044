#pragma once

class CQVProgram;
struct WindowPlacement;
class QWidget;

// The placement of a window beside the main window (the memo editor, Find Items), kept under
// its own key of the program's settings: restored where it was (wholly on the screen it opens
// on), or centred over its owner when nothing is stored.
namespace ChildWindowPlacement {

void Restore(QWidget& window, CQVProgram& program, const char* key);
void Store(const QWidget& window, CQVProgram& program, const char* key);
// The window's place and size when neither maximised nor minimised.
WindowPlacement NormalPlacement(const QWidget& window);

} // namespace ChildWindowPlacement
