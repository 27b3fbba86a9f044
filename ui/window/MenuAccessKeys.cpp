/*
 * Collects the access keys that a menu's entries use, each once; entries without a key are
 * skipped.
 */
#include "ui/window/MenuAccessKeys.h"

#include "ui/model/AccessKeys.h"

#include <QAction>
#include <QMenu>

std::set<char> MenuAccessKeys(const QMenu& menu) {
    std::set<char> keys;
    for (const QAction* action : menu.actions())
        if (const char key = AccessKeys::KeyOf(action->text().toStdString()))
            keys.insert(key);
    return keys;
}
