#pragma once

#include "ui/window/MenuCommandAdder.h"

#include <QObject>

#include <cstddef>
#include <functional>
#include <string>

class CPersonSearch;
class CQVProgram;
class QMenu;

// The main window's Utilities menu: the output, input, theme and user data folders, the logs,
// Search by Name and the external commands that quorvel.ini names. The folder entries'
// sub-menus of the output, input and user data folders are the file commands' (see
// CWindowFileCommands); pages, folders and documents open through the window's opener.
class CUtilitiesMenu : public QObject {
    Q_OBJECT

public:
    using Opener = std::function<void(const std::string& target)>;

    // open is the window's opener; tests replace it after the window is made.
    CUtilitiesMenu(CQVProgram& program, const Opener& open, CPersonSearch& search);

    void Create(QMenu& menu, const MenuCommandAdder& add);
    // The external commands of the settings file, once, below a rule and a title entry.
    void ExternalCommands_Fill();

private:
    void ThemeFolder_Explore();
    void MakeSiteLog_Open();
    void PublishLog_Open();
    void ExternalCommand_Run(std::size_t number);

    CQVProgram& m_program;
    const Opener& m_open;
    CPersonSearch& m_search;
    QMenu* m_menu = nullptr;
    MenuCommandAdder m_add;
    bool m_filled = false;
};
