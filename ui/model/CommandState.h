#pragma once

#include <filesystem>
#include <optional>
#include <string>

// What kind of control has the focus in the main window: the edit commands follow it.
enum class ActiveControl { None, TextBox, ComboBox, CheckBox, SectionTree, ItemTree, Other };

// The facts about the open file's folders that the commands depend on; gathered from the disk
// by Gather, or set directly by a test.
struct WindowFiles {
    bool OutputFolderExists = false;
    bool OutputHasIndexPage = false; // "index" and the page suffix
    bool OutputHasTextSite = false;  // "p1.txt"
    bool BuildLogExists = false;     // the file title and "-log.htm", beside the file
    bool PublishLogExists = false;   // "qv-ftp.log", beside the file

    static WindowFiles Gather(const std::filesystem::path& outputFolder,
                              const std::filesystem::path& documentFolder,
                              const std::string& fileTitle, const std::string& pageSuffix);
};

// Everything of the main window that decides which commands are enabled.
struct WindowState {
    bool Loaded = false;  // a Site Definition File is open
    bool Changed = false; // it has unsaved changes
    std::string ProjectPath;
    std::string InputFolder, OutputFolder, UserDataFolder;
    WindowFiles Files;
    // "Publish.PMW Server ID", "Publish.FTP Server", "Publish.User Name".
    std::string PublishServerId, PublishFtpServer, PublishUserName;
    // "Publish.Upload Method" is "Compressed Archive", the one method that needs the server ID.
    bool PublishArchive = false;
    bool Building = false;
    bool ShowingSection = false;
    std::string CurrentSection;
    // The current section is one of the property definitions' strings sections.
    bool StringsSection = false;

    ActiveControl Active = ActiveControl::None;
    bool ActiveLocked = false;       // a text box the user cannot change
    bool ActiveHasSelection = false; // a text box with selected text
    bool ActiveSecret = false;       // a password box: its text never leaves it
    std::string ActiveToolTip;       // the property name a control carries
    bool ClipboardHasText = false;
    bool SectionTreeHasNodes = false;
    bool ItemTreeVisible = false;
    bool ItemSelected = false; // a node of the user-item tree is selected
    bool ItemEditable = false; // the item toolbar's "edit" state for that node
};

// The enabled state of every command; Add is absent while a build runs (the build's own
// switch has disabled it and the refresh leaves it alone).
struct CommandStates {
    bool Close = false, Save = false, SaveAs = false, Print = false;
    bool MakeSite = false, MakeStyles = false, BrowseSite = false, RemoveUnused = false;
    bool LogMakeSite = false, LogPublish = false;
    bool OutputFolder = false, InputFolder = false, ThemeFolder = false;
    bool UserDataFolderExplore = false, SearchByName = false, SetUserDataFolder = false;
    bool Publish = false;
    // Why Publish... is greyed, in the user's words ("" while it is enabled or no file is
    // open): the status line and the entry's tool tip show it.
    std::string PublishHint;
    std::optional<bool> Add;
    bool Undo = false, Cut = false, Copy = false, Paste = false;
    bool OpenEditor = false, Restore = false;
    bool ColorSample = false; // the colour sample box beside a colour property
    // The item commands (edit, add, delete, move ...) when the item tree is hidden, and
    // "Find Item...". Absent when the item tree is shown: it sets them itself.
    std::optional<bool> ItemCommands;
    std::optional<bool> FindItem;
};

// The commands' states for a window state; nothing while the property panel is being built
// (its many change events must not each refresh the commands).
std::optional<CommandStates> CommandState(const WindowState& state);
