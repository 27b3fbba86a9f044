#pragma once

#include <QObject>

// Two habits of text boxes that the program's windows keep whatever their menus hold: Ctrl+A
// (with any other modifier) selects the whole text of the box that has the focus, before any
// menu entry with that key; and an Alt key that no enabled button or menu takes (the access
// key of a greyed OK) does nothing instead of typing its letter. Installed once on the
// application, it covers every window and dialog.
class CTextBoxKeys : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Installs a guard owned by owner on the application: it goes when owner goes.
    static void Install(QObject& owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
