#pragma once

#include "ui/window/MenuCommandAdder.h"

#include <QObject>

#include <functional>

class CQVProgram;
class IMessageSink;
class QMenu;
class QWidget;

// The main window's publishing menu: Publish, through the publish window with the desktop's
// password store.
class CPublishMenu : public QObject {
    Q_OBJECT

public:
    // refresh brings the window's command states up to date after the publish window closes.
    CPublishMenu(QWidget& window, CQVProgram& program, IMessageSink& messages,
                 std::function<void()> refresh);

    void Create(QMenu& menu, const MenuCommandAdder& add);
    void Publish();

private:
    QWidget& m_window;
    CQVProgram& m_program;
    IMessageSink& m_messages;
    std::function<void()> m_refresh;
};
