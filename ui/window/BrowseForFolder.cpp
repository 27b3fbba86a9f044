/*
 * Blocks in Qt's folder chooser until it closes; the null string Qt returns after a cancel becomes
 * an empty one.
 */
#include "ui/window/BrowseForFolder.h"

#include <QApplication>
#include <QFileDialog>

std::string BrowseForFolder(const std::string& title, const std::string& startFolder) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(),
                                             QString::fromStdString(title),
                                             QString::fromStdString(startFolder))
        .toStdString();
}
