#include "ui/controls/CTextBoxKeys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool IsSelectAll(const QKeyEvent& key) {
    return key.key() == Qt::Key_A && (key.modifiers() & Qt::ControlModifier);
}

// An Alt key with a letter or digit and no Ctrl: an access key. (AltGr and Ctrl+Alt type
// characters on some layouts; they are left alone.)
bool IsAccessKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) &&
           !(modifiers & Qt::MetaModifier) && !key.text().isEmpty() && key.text().at(0).isPrint();
}

// Selects the whole text of a box; false for anything that is no text box.
bool SelectAll(QObject* watched) {
    if (auto* line = qobject_cast<QLineEdit*>(watched))
        line->selectAll();
    else if (auto* text = qobject_cast<QTextEdit*>(watched))
        text->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched))
        plain->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(watched))
        spin->selectAll();
    else
        return false;
    return true;
}

bool IsTextBox(QObject* watched) {
    return qobject_cast<QLineEdit*>(watched) || qobject_cast<QTextEdit*>(watched) ||
           qobject_cast<QPlainTextEdit*>(watched) || qobject_cast<QAbstractSpinBox*>(watched);
}

} // namespace

void CTextBoxKeys::Install(QObject& owner) {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(new CTextBoxKeys(&owner));
}

bool CTextBoxKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsSelectAll(*key) && IsTextBox(watched)) {
        if (type == QEvent::ShortcutOverride) {
            // The box takes the key: no menu entry with Ctrl+A fires.
            key->accept();
            return true;
        }
        return SelectAll(watched);
    }
    // A key press reaches the box only when no shortcut took it.
    if (type == QEvent::KeyPress && IsAccessKey(*key) && IsTextBox(watched))
        return true;
    return QObject::eventFilter(watched, event);
}
