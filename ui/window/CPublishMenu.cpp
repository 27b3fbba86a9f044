#include "ui/window/CPublishMenu.h"

#include "foundation/Preferences.h"
#include "platform/base/QVError.h"
#include "publish/DesktopSecretStore.h"
#include "sitedef/CQVDFile.h"
#include "ui/model/CQVProgram.h"
#include "ui/window/CCommandNotice.h"
#include "ui/window/frmUpload.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <memory>

CPublishMenu::CPublishMenu(QWidget& window, CQVProgram& program, IMessageSink& messages,
                           std::ostream& report, CCommandNotice& commandsChanged,
                           std::function<void(const std::string&)> status)
    : m_window(window), m_program(program), m_messages(messages), m_report(report),
      m_commandsChanged(commandsChanged), m_status(std::move(status)) {}

void CPublishMenu::Create(QMenu& menu, const MenuCommandAdder& add) {
    QAction* publish = add(&menu, "mnuPublishToPmw", "&Publish...", {});
    connect(publish, &QAction::triggered, this, &CPublishMenu::Publish);
    // A greyed Publish says what it waits for: in its tool tip, and in the status line when
    // the menu opens (the command states keep the text in the entry's status tip).
    menu.setToolTipsVisible(true);
    connect(&menu, &QMenu::aboutToShow, this, [this, publish] {
        m_commandsChanged.Send();
        if (!publish->isEnabled() && !publish->statusTip().isEmpty())
            m_status(publish->statusTip().toStdString());
    });
}

void CPublishMenu::Publish() {
    frmUpload upload(&m_window, m_messages, m_report);
    upload.Run().SetPasswordStore(std::make_unique<DesktopSecretStore>());
    try {
        upload.Initialize(m_program.Document());
    } catch (const QVError& error) {
        Preferences::ReportError(m_messages, error, "");
        return;
    }
    upload.exec();
    m_commandsChanged.Send();
}
