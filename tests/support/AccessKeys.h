#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

// The access keys ("&" letters) of a window or a menu as the user meets them: two entries
// the user sees at the same time must not share a key, and no label may show a literal "&".
// A test calls WindowFaults on a shown window, MenuFaults on a menu bar or a menu, and expects
// no fault; each fault says in which window, which key and which entries.
namespace AccessKeys {

// The access key of a caption: the character after a single "&", lower case; none (a null
// character) without one. "&&" shows an "&" and is no key.
inline QChar KeyOf(const QString& caption) {
    for (qsizetype at = 0; at + 1 < caption.size(); ++at) {
        if (caption[at] != '&')
            continue;
        if (caption[at + 1] == '&') {
            ++at;
            continue;
        }
        return caption[at + 1].toLower();
    }
    return {};
}

// A plain-text label without a buddy shows its "&" as it is instead of underlining a key.
inline bool ShowsLiteralAmpersand(const QLabel& label) {
    if (label.buddy() || label.textFormat() == Qt::RichText ||
        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text())))
        return false;
    return !KeyOf(label.text()).isNull();
}

namespace Detail {

struct Entry {
    QChar Key;
    std::string Caption;
};

inline std::string Text(const QString& text) {
    return text.toStdString();
}

inline void Collect(const QWidget& window, std::vector<Entry>& entries,
                    std::vector<std::string>& faults) {
    const std::string title = Text(window.windowTitle());
    auto shown = [&window](const QWidget* widget) {
        return widget == &window || widget->isVisibleTo(&window);
    };
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (shown(button) && !KeyOf(button->text()).isNull())
            entries.push_back({KeyOf(button->text()), Text(button->text())});
    for (const QGroupBox* group : window.findChildren<QGroupBox*>())
        if (shown(group) && !KeyOf(group->title()).isNull())
            entries.push_back({KeyOf(group->title()), Text(group->title())});
    for (const QTabBar* tabs : window.findChildren<QTabBar*>())
        if (shown(tabs))
            for (int tab = 0; tab < tabs->count(); ++tab)
                if (tabs->isTabVisible(tab) && !KeyOf(tabs->tabText(tab)).isNull())
                    entries.push_back({KeyOf(tabs->tabText(tab)), Text(tabs->tabText(tab))});
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!shown(label))
            continue;
        if (ShowsLiteralAmpersand(*label))
            faults.push_back(title + ": the label \"" + Text(label->text()) +
                             "\" shows a literal '&' (it has no field to go to)");
        else if (label->buddy() && !KeyOf(label->text()).isNull())
            entries.push_back({KeyOf(label->text()), Text(label->text())});
    }
}

inline void Clashes(const std::string& where, const std::vector<Entry>& entries,
                    std::vector<std::string>& faults) {
    std::map<QChar, std::vector<std::string>> byKey;
    for (const Entry& entry : entries)
        byKey[entry.Key].push_back(entry.Caption);
    for (const auto& [key, captions] : byKey) {
        if (captions.size() < 2)
            continue;
        std::string fault = where + ": '" + Text(QString(key)) + "' is the key of";
        for (const std::string& caption : captions)
            fault += " \"" + caption + "\"";
        faults.push_back(fault);
    }
}

inline void CheckShownState(QWidget& window, const std::string& state,
                            std::vector<std::string>& faults) {
    std::vector<Entry> entries;
    std::vector<std::string> found;
    Collect(window, entries, found);
    for (std::string& fault : found)
        faults.push_back(fault + state);
    Clashes(Text(window.windowTitle()) + state, entries, faults);
}

inline std::vector<std::string> Actions(const QList<QAction*>& actions, const std::string& where,
                                        std::vector<const QMenu*>& submenus) {
    std::vector<Entry> entries;
    for (const QAction* action : actions) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        if (!KeyOf(action->text()).isNull())
            entries.push_back({KeyOf(action->text()), Text(action->text())});
        if (action->menu())
            submenus.push_back(action->menu());
    }
    std::vector<std::string> faults;
    Clashes(where, entries, faults);
    return faults;
}

inline void MenuTree(const QMenu& menu, const std::string& path, std::vector<std::string>& faults) {
    std::vector<const QMenu*> submenus;
    const std::string where = path + Text(menu.title());
    for (std::string& fault : Actions(menu.actions(), "menu " + where, submenus))
        faults.push_back(std::move(fault));
    for (const QMenu* submenu : submenus)
        MenuTree(*submenu, where + " > ", faults);
}

} // namespace Detail

// The faults of a shown window: its entries as it shows them, and as each tab of each of its
// tab widgets shows them (the tab it showed is chosen again afterwards).
inline std::vector<std::string> WindowFaults(QWidget& window) {
    std::vector<std::string> faults;
    Detail::CheckShownState(window, "", faults);
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(&window))
            continue;
        const int shown = tabs->currentIndex();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tab == shown || !tabs->isTabVisible(tab))
                continue;
            tabs->setCurrentIndex(tab);
            Detail::CheckShownState(window, " (tab \"" + Detail::Text(tabs->tabText(tab)) + "\")",
                                    faults);
        }
        tabs->setCurrentIndex(shown);
    }
    return faults;
}

// The faults of a menu bar (its titles) and of each of its menus and their submenus.
inline std::vector<std::string> MenuFaults(const QMenuBar& bar) {
    std::vector<const QMenu*> menus;
    std::vector<std::string> faults = Detail::Actions(bar.actions(), "the menu bar", menus);
    for (const QMenu* menu : menus)
        Detail::MenuTree(*menu, "", faults);
    return faults;
}

inline std::vector<std::string> MenuFaults(const QMenu& menu) {
    std::vector<std::string> faults;
    Detail::MenuTree(menu, "", faults);
    return faults;
}

} // namespace AccessKeys
