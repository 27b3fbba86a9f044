#pragma once

#include "tests/support/ScratchFolder.h"

#include <QSettings>
#include <QString>

// What Qt's own dialogs remember (the file dialog's last folder and history) goes to a settings
// folder of this test process, not the user's one QtProject.conf that every test program running
// beside it would write and read. Make it before the application.
class PrivateQtSettings {
public:
    PrivateQtSettings() {
        const QString folder = QString::fromStdString(m_folder.Path().string());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    }

private:
    ScratchFolder m_folder;
};
