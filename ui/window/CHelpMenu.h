#pragma once

#include "ui/model/CHelpPages.h"
#include "ui/window/MenuCommandAdder.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQVProgram;
class frmTip;
class QAction;
class QKeySequence;
class QMenu;
class QString;
class QTreeWidgetItem;
class QWidget;

// The main window's Help menu: the help pages (contents, the page of the section shown,
// search), the web resources the settings file names, the Tip of the Day, the check for a new
// version and the About window. Every page, address and file opens through the window's
// opener.
class CHelpMenu : public QObject {
    Q_OBJECT

public:
    using Opener = std::function<void(const std::string& target)>;
    using CommandAdder = MenuCommandAdder;

    // The node of the section tree that is shown; nullptr when none is.
    using ShownSection = std::function<const QTreeWidgetItem*()>;

    // The window's status line.
    using StatusLine = std::function<void(const std::string& text)>;

    // open is the window's opener; tests replace it after the window is made.
    CHelpMenu(QWidget& window, CQVProgram& program, const Opener& open, ShownSection shown,
              StatusLine status);
    ~CHelpMenu() override;

    // Fills the menu with its entries and connects them.
    void Create(QMenu& menu, const CommandAdder& add);
    // The web resources of the settings file, with access keys the menu does not use yet, and
    // the version check, which is off without a server in quorvel.ini.
    void Resources_Fill();
    // The help page of the section shown (the index without a file or a section).
    void CurrentSection();
    void Search();
    void Resource(int number);
    void Tip_Show();
    frmTip* TipWindow() const { return m_tip.get(); }
    void About_Show();
    // Asks the server quorvel.ini names whether there is a newer version.
    void Version_Check();
    // A page of the program's help folder, by its file name.
    void Page(const std::string& name);
    std::filesystem::path HelpFolder() const { return m_pages.HelpFolder(); }

private:
    QWidget& m_window;
    CQVProgram& m_program;
    const Opener& m_open;
    ShownSection m_shown;
    StatusLine m_status;
    CHelpPages m_pages;
    std::unique_ptr<frmTip> m_tip;
    QMenu* m_menu = nullptr;
    std::vector<QAction*> m_resources;
    QAction* m_versionCheck = nullptr;
};
