#pragma once

#include <QApplication>

// The hourglass for as long as the object lives (reset an std::optional<WaitCursor> to end it
// early, before a window shows).
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
