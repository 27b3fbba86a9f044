#include "ui/window/CPublishMenu.h"

#include "foundation/Preferences.h"
#include "platform/base/QVError.h"
#include "publish/DesktopSecretStore.h"
#include "sitedef/CQVDFile.h"
#include "ui/model/CQVProgram.h"
#include "ui/window/frmUpload.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <memory>

CPublishMenu::CPublishMenu(QWidget& window, CQVProgram& program, IMessageSink& messages,
                           std::function<void()> refresh)
    : m_window(window), m_program(program), m_messages(messages), m_refresh(std::move(refresh)) {}

void CPublishMenu::Create(QMenu& menu, const MenuCommandAdder& add) {
    connect(add(&menu, "mnuPublishToPmw", "&Publish...", {}), &QAction::triggered, this,
            &CPublishMenu::Publish);
}

void CPublishMenu::Publish() {
    frmUpload upload(&m_window, m_messages);
    upload.Run().SetPasswordStore(std::make_unique<DesktopSecretStore>());
    try {
        upload.Initialize(m_program.Document());
    } catch (const QVError& error) {
        Preferences::ReportError(m_messages, error, "");
        return;
    }
    upload.exec();
    m_refresh();
}
