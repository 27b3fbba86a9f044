#pragma once

#include "ui/window/MenuCommandAdder.h"

#include <QObject>

#include <cstdint>

class CQVPreferenceChoice;
class CQVProgram;
class IMessageSink;
class QMenu;
class frmMain;

// The main window's File menu: close and save (new, open, save as and the recent files are the
// file commands', see CWindowFileCommands), Make Site and the message that ends it, Make
// Styles, Browse Site, Remove Unused Properties, the preferences and Exit.
class CFileMenu : public QObject {
    Q_OBJECT

public:
    CFileMenu(frmMain& window, CQVProgram& program, IMessageSink& messages);

    void Create(QMenu& menu, const MenuCommandAdder& add);

    void MakeStyles();
    void BrowseSite();
    void RemoveUnusedProperties();
    // Preferences > Font: the font of the section tree and the property panel.
    void Font_Choose();
    // Preferences > Set User Data Folder.
    void UserDataFolder_Set();
    // The end of a build started from the menu: the message offering the site and the log.
    void MakeSite_ShowDone(int32_t errors);
    void Log_Show();
    void Site_Browse();

private:
    void Preferences_Create(QMenu& menu, const MenuCommandAdder& add);
    void Preference_Choose(const CQVPreferenceChoice& preference, int32_t current);

    frmMain& m_window;
    CQVProgram& m_program;
    IMessageSink& m_messages;
};
