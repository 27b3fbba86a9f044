#pragma once

// Walks a window's menus or a dialog's controls and lists what is wrong with their access keys
// (the character after "&" in a caption). Header-only, for the window and dialog tests.

#include "ui/model/AccessKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QWidget>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace AccessKeyWalker {

// Every visible entry of the menu and of its sub-menus has an access key, and no two visible
// entries of one menu share one. Entries named in `headings` (disabled captions such as
// "Other Resources:") need none. Each fault is one line: the menu's path and the entries.
inline void WalkMenu(const QMenu& menu, const std::string& path, const std::set<QString>& headings,
                     std::vector<std::string>& faults) {
    std::map<char, std::string> keys;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const std::string caption = action->text().toStdString();
        const std::string entry = path + " > " + AccessKeys::Plain(caption);
        if (const char key = AccessKeys::KeyOf(caption)) {
            auto [other, added] = keys.emplace(key, entry);
            if (!added)
                faults.push_back(entry + " and " + other->second + " share the key '" + key + "'");
        } else if (!headings.count(action->objectName())) {
            faults.push_back(entry + " has no access key");
        }
        if (const QMenu* sub = action->menu())
            WalkMenu(*sub, entry, headings, faults);
    }
}

inline std::vector<std::string> MenuBarFaults(const QMenuBar& bar,
                                              const std::set<QString>& headings = {}) {
    std::vector<std::string> faults;
    std::map<char, std::string> keys;
    for (const QAction* action : bar.actions()) {
        if (!action->isVisible())
            continue;
        const std::string caption = action->text().toStdString();
        const std::string entry = AccessKeys::Plain(caption);
        if (const char key = AccessKeys::KeyOf(caption)) {
            auto [other, added] = keys.emplace(key, entry);
            if (!added)
                faults.push_back(entry + " and " + other->second + " share the key '" + key + "'");
        } else {
            faults.push_back(entry + " has no access key");
        }
        if (const QMenu* menu = action->menu())
            WalkMenu(*menu, entry, headings, faults);
    }
    return faults;
}

// The controls of a window as it shows them that take access keys (buttons, check boxes,
// labels with a buddy, group boxes, tab titles): no two visible ones share a key, and no label
// shows an "&" of its own because it has no control to give the focus to. Each fault ends
// with where.
inline void ShownStateFaults(const QWidget& window, const std::string& where,
                             std::vector<std::string>& faults) {
    std::map<char, std::string> keys;
    auto take = [&](const QString& text, const QString& what) {
        const std::string caption = text.toStdString();
        if (const char key = AccessKeys::KeyOf(caption)) {
            const std::string entry =
                what.toStdString() + " \"" + AccessKeys::Plain(caption) + "\"";
            auto [other, added] = keys.emplace(key, entry);
            if (!added)
                faults.push_back(entry + " and " + other->second + " share the key '" + key + "'" +
                                 where);
        }
    };
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            take(button->text(), "button");
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            const bool richText =
                label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            if (label->buddy())
                take(label->text(), "label");
            else if (AccessKeys::KeyOf(label->text().toStdString()) && !richText)
                faults.push_back("label \"" + label->text().toStdString() +
                                 "\" shows its \"&\": it has no buddy" + where);
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            take(group->title(), "group");
        } else if (const auto* tabs = qobject_cast<const QTabWidget*>(widget)) {
            for (int index = 0; index < tabs->count(); ++index)
                if (tabs->isTabVisible(index))
                    take(tabs->tabText(index), "tab");
        }
    }
}

// The faults of a shown window as it shows itself and as each tab of each of its tab widgets
// shows it (the tab it showed is chosen again afterwards); each fault names the window.
inline std::vector<std::string> WindowFaults(QWidget& window) {
    std::vector<std::string> faults;
    const std::string title = window.windowTitle().toStdString();
    ShownStateFaults(window, " (" + title + ")", faults);
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(&window))
            continue;
        const int shown = tabs->currentIndex();
        for (int index = 0; index < tabs->count(); ++index) {
            if (index == shown || !tabs->isTabVisible(index))
                continue;
            tabs->setCurrentIndex(index);
            ShownStateFaults(window,
                             " (" + title + ", tab \"" +
                                 AccessKeys::Plain(tabs->tabText(index).toStdString()) + "\")",
                             faults);
        }
        tabs->setCurrentIndex(shown);
    }
    return faults;
}

} // namespace AccessKeyWalker
