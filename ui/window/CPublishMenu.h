#pragma once

#include "ui/window/MenuCommandAdder.h"

#include <QObject>

#include <functional>
#include <ostream>
#include <string>

class CCommandNotice;
class CQVProgram;
class IMessageSink;
class QMenu;
class QWidget;

// The main window's publishing menu: Publish, through the publish window with the desktop's
// password store.
class CPublishMenu : public QObject {
    Q_OBJECT

public:
    // commandsChanged is sent when the publish window closes; status shows a text in the
    // window's status line.
    // Error reports of a run go to report.
    CPublishMenu(QWidget& window, CQVProgram& program, IMessageSink& messages, std::ostream& report,
                 CCommandNotice& commandsChanged, std::function<void(const std::string&)> status);

    void Create(QMenu& menu, const MenuCommandAdder& add);
    void Publish();

private:
    QWidget& m_window;
    CQVProgram& m_program;
    IMessageSink& m_messages;
    std::ostream& m_report;
    CCommandNotice& m_commandsChanged;
    std::function<void(const std::string&)> m_status;
};
