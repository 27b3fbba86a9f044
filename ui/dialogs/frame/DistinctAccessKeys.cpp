/*
 * Resolves clashes between the "&" letters of a window's captions. Captions that carry a key are
 * collected with the stacked pages they lie on, sorted by rank and walked in that order. Each is
 * checked against the current captions of the entries before it, so a letter moved earlier in the
 * walk counts at its new place. A caption without a key is left out and never gains one.
 */
#include "ui/dialogs/frame/DistinctAccessKeys.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

namespace {

// Where the key's "&" stands in caption; -1 without one ("&&" shows an "&").
qsizetype KeyAt(const QString& caption) {
    // Stopping one short of the end keeps at + 1 readable and means a trailing "&" is no key.
    for (qsizetype at = 0; at + 1 < caption.size(); ++at) {
        if (caption[at] != '&')
            continue;
        if (caption[at + 1] == '&') {
            // Steps over both characters of the pair, so "A&&B&C" gives 4, not 1 or 2.
            ++at;
            continue;
        }
        return at;
    }
    return -1;
}

// The page of each stacked widget (a tab widget's pages are one) that widget lies on.
using Pages = std::vector<std::pair<const QWidget*, int>>;

// Climbs from the widget to the window and notes a page at each stack passed, innermost first. A
// widget on no page gets an empty list.
Pages PagesOf(const QWidget* widget, const QWidget& window) {
    Pages pages;
    for (; widget && widget != &window; widget = widget->parentWidget())
        if (const auto* stack = qobject_cast<const QStackedWidget*>(widget->parentWidget()))
            pages.emplace_back(stack, stack->indexOf(widget));
    return pages;
}

// True when both lists name the same stack with different page numbers. An empty list is apart
// from nothing, so a widget on no page competes with all the others.
bool Apart(const Pages& one, const Pages& other) {
    return std::any_of(one.begin(), one.end(), [&other](const auto& page) {
        return std::any_of(other.begin(), other.end(), [&page](const auto& otherPage) {
            return otherPage.first == page.first && otherPage.second != page.second;
        });
    });
}

// The two functions hold the widget's pointer and read or write its live caption, so an entry must
// not outlive its widget. A tab bar yields one entry per keyed tab, all with the same Owner.
struct Entry {
    const QWidget* Owner;
    std::function<QString()> Caption;
    std::function<void(const QString&)> SetCaption;
    Pages Where;
};

std::vector<Entry> Entries(QWidget& window) {
    std::vector<Entry> entries;
    auto add = [&](const QWidget* owner, std::function<QString()> caption,
                   std::function<void(const QString&)> set) {
        if (KeyAt(caption()) >= 0)
            entries.push_back({owner, std::move(caption), std::move(set), {}});
    };
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(
                button, [button] { return button->text(); },
                [button](const QString& text) { button->setText(text); });
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            add(
                group, [group] { return group->title(); },
                [group](const QString& text) { group->setTitle(text); });
        else if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
            add(
                label, [label] { return label->text(); },
                [label](const QString& text) { label->setText(text); });
        else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int tab = 0; tab < tabs->count(); ++tab)
                add(
                    tabs, [tabs, tab] { return tabs->tabText(tab); },
                    [tabs, tab](const QString& text) { tabs->setTabText(tab, text); });
    }
    for (Entry& entry : entries)
        entry.Where = PagesOf(entry.Owner, window);
    return entries;
}

// The caption with its key on the first free letter: the first letter of a word first, then
// any other; without a key when none is free.
QString Rekeyed(QString caption, const std::set<QChar>& taken) {
    // The caption must have a key here, as KeyAt's -1 is no position to remove.
    caption.remove(KeyAt(caption), 1);
    std::vector<qsizetype> starts;
    std::vector<qsizetype> others;
    for (qsizetype at = 0; at < caption.size(); ++at) {
        if (caption[at] == '&') {
            // Passing over the whole "&&" keeps the new "&" from landing inside the pair.
            ++at;
            continue;
        }
        if (!caption[at].isLetterOrNumber())
            continue;
        (at == 0 || !caption[at - 1].isLetterOrNumber() ? starts : others).push_back(at);
    }
    // With "Save &As" and "a" taken, the starts are S and A, so the result is "&Save As"; with "s"
    // taken too, it is "Sa&ve As".
    starts.insert(starts.end(), others.begin(), others.end());
    for (qsizetype at : starts)
        if (!taken.count(caption[at].toLower()))
            return caption.insert(at, '&');
    return caption;
}

} // namespace

void DistinctAccessKeys(QWidget& window, const std::vector<const QWidget*>& keep) {
    std::vector<Entry> entries = Entries(window);
    // Kept entries first, then those shown with every page before those on fewer pages.
    auto rank = [&keep](const Entry& entry) {
        return std::find(keep.begin(), keep.end(), entry.Owner) != keep.end()
                   ? 0
                   : entry.Where.size() + 1;
    };
    // The stable sort keeps entries of equal rank in the order they were collected.
    std::stable_sort(entries.begin(), entries.end(), [&rank](const Entry& one, const Entry& other) {
        return rank(one) < rank(other);
    });
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        // Built anew for each entry, because which earlier entries can be seen beside it depends
        // on its own pages.
        std::set<QChar> taken;
        for (auto before = entries.begin(); before != entry; ++before) {
            const QString caption = before->Caption();
            if (KeyAt(caption) >= 0 && !Apart(before->Where, entry->Where))
                taken.insert(caption[KeyAt(caption) + 1].toLower());
        }
        const QString caption = entry->Caption();
        // The key is still there, since an entry's caption changes only on its own turn. After
        // "&Open", "&Options" finds "o" taken and becomes "O&ptions".
        if (taken.count(caption[KeyAt(caption) + 1].toLower()))
            entry->SetCaption(Rekeyed(caption, taken));
    }
}
