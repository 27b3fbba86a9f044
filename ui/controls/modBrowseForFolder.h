#pragma once

#include <QFileDialog>

#include <string>

class QWidget;

// The folder browser that the property panel's "Set" buttons and the Set Folder Path window
// open: the desktop's directory chooser with a folder already selected.
namespace modBrowseForFolder {

// The chosen folder's path ("/" keeps its slash, other folders have none), or "" when the
// user cancelled. owner may be null; title is shown as the window's caption; an empty or
// missing initial folder leaves the chooser at its own start; flags are added to the
// chooser's options.
std::string BrowseForFolder(QWidget* owner, const std::string& title,
                            const std::string& initialFolder, QFileDialog::Options flags = {});

// The folder the chooser is asked to select: one trailing separator ("/" or "\") removed,
// except from the root itself, which would otherwise become no folder at all.
std::string StartFolder(std::string initialFolder);

} // namespace modBrowseForFolder
