/*
 * Opens a modal directory chooser on a start folder whose trailing separator has been removed, and
 * returns the picked path as a string.
 */
#include "ui/controls/modBrowseForFolder.h"

namespace modBrowseForFolder {

std::string StartFolder(std::string initialFolder) {
    // The size test comes first because back() needs a non-empty string; "/a//" loses one
    // separator and becomes "/a/".
    if (initialFolder.size() > 1 && (initialFolder.back() == '/' || initialFolder.back() == '\\'))
        initialFolder.pop_back();
    return initialFolder;
}

std::string BrowseForFolder(QWidget* owner, const std::string& title,
                            const std::string& initialFolder, QFileDialog::Options flags) {
    QFileDialog chooser(owner, QString::fromStdString(title),
                        QString::fromStdString(StartFolder(initialFolder)));
    chooser.setObjectName("BrowseForFolder");
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOptions(flags | QFileDialog::ShowDirsOnly);
    if (chooser.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = chooser.selectedFiles();
    return chosen.isEmpty() ? std::string() : chosen.front().toStdString();
}

} // namespace modBrowseForFolder
