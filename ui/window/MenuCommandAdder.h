#pragma once

#include <functional>

class QAction;
class QKeySequence;
class QMenu;
class QString;

// Adds a named command to a menu; the main window keeps every command by its name, so that
// the toolbar, the command states and the tests find it.
using MenuCommandAdder = std::function<QAction*(QMenu* menu, const char* name,
                                                const QString& caption, const QKeySequence& key)>;
