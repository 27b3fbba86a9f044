#pragma once

class CSizeAndPosition;
struct WindowPlacement;
class QHeaderView;
class QSize;
class QWidget;

// Applies a CSizeAndPosition to a Qt window and the header of its grid or list: a window
// reopens where the user left it (wholly on the screen it opens on), or in the middle of the
// screen with its design size when nothing is stored; a grid gets its stored column widths
// back.
namespace WindowSizeAndPosition {

// The size of the window's screen less the desktop's panels; windows are placed and centred
// on it.
QSize AvailableSize(const QWidget& window);
// The room a window's own size may take on its screen: the available size less the frame and
// title bar drawn around the window. A window is never restored larger.
QSize RoomOnScreen(const QWidget& window);
// The placement to give a restored window so that it and its frame lie wholly on the screen
// that holds the placement's middle (else the window's own screen), shrunk to it when the
// window is resizable.
WindowPlacement OnScreen(const QWidget& window, const WindowPlacement& placement);
void RestoreOrCenter(CSizeAndPosition& stored, QWidget& window, bool neverMinimized = true);
void CenterOnScreen(QWidget& window);
void SavePosition(CSizeAndPosition& stored, const QWidget& window);

void RestoreGrid(CSizeAndPosition& stored, QHeaderView& header);
void SaveGrid(CSizeAndPosition& stored, const QHeaderView& header);

} // namespace WindowSizeAndPosition
