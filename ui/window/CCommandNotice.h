#pragma once

#include <QObject>

// The notice that the window's commands may need other enabled states: whatever changes the
// site, a selection, the focus or the clipboard sends it, and the window, which listens once,
// brings every command's state up to date.
class CCommandNotice : public QObject {
    Q_OBJECT

public:
    CCommandNotice();

    void Send();

signals:
    void CommandsChanged();
};
