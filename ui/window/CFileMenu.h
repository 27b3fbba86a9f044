#pragma once

#include "ui/window/MenuCommandAdder.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <string>

class CCommandNotice;
class CHelpMenu;
class CQVPreferenceChoice;
class CQVProgram;
class CSectionPanel;
class IMessageSink;
class QMenu;
class QWidget;
struct SettingsFont;

// The main window's File menu: its entries, Make Styles, Browse Site, Remove Unused Properties,
// the preferences and the message that ends Make Site. The file commands (see
// CWindowFileCommands) and the window (Make Site, Exit) connect their own entries.
class CFileMenu : public QObject {
    Q_OBJECT

public:
    // What the menu uses of its window. open and browseFolder are the window's own, which tests
    // replace after the window is made; font is the font of the section tree and the property
    // panel, and fontChanged applies it.
    struct Window {
        QWidget& Parent;
        CSectionPanel& Sections;
        CCommandNotice& CommandsChanged;
        const std::function<void(const std::string& target)>& Open;
        const std::function<std::string(const std::string& title, const std::string& start)>&
            BrowseFolder;
        std::function<void(const std::string& text)> Status;
        SettingsFont& Font;
        std::function<void()> FontChanged;
    };

    CFileMenu(CQVProgram& program, IMessageSink& messages, CHelpMenu& help, Window window);

    void Create(QMenu& menu, const MenuCommandAdder& add);

    void MakeStyles();
    void BrowseSite();
    void RemoveUnusedProperties();
    // Preferences > Font: the font of the section tree and the property panel.
    void Font_Choose();
    // Preferences > Set User Data Folder.
    void UserDataFolder_Set();
    // The end of a build started from the menu: the message offering the site and the log,
    // with the first of the build's errors.
    void MakeSite_ShowDone(int32_t errors, const std::string& firstError = "");
    void Log_Show();
    void Site_Browse();

private:
    void Preferences_Create(QMenu& menu, const MenuCommandAdder& add);
    void Preference_Choose(const CQVPreferenceChoice& preference, int32_t current);

    CQVProgram& m_program;
    IMessageSink& m_messages;
    CHelpMenu& m_help;
    Window m_window;
};
