#pragma once

class CSizeAndPosition;
class QHeaderView;
class QWidget;

// Applies a CSizeAndPosition to a Qt window and the header of its grid or list: a window
// reopens where the user left it (kept on the primary screen), or in the middle of the screen
// with its design size when nothing is stored; a grid gets its stored column widths back.
namespace WindowSizeAndPosition {

void RestoreOrCenter(CSizeAndPosition& stored, QWidget& window, bool neverMinimized = true);
void CenterOnScreen(QWidget& window);
void SavePosition(CSizeAndPosition& stored, const QWidget& window);

void RestoreGrid(CSizeAndPosition& stored, QHeaderView& header);
void SaveGrid(CSizeAndPosition& stored, const QHeaderView& header);

} // namespace WindowSizeAndPosition
