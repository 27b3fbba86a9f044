#pragma once

#include <functional>
#include <string>
#include <vector>

class CRecentFiles;

// A file dialog as the File commands ask for it.
struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind Mode = Kind::Open;
    std::string Title;
    std::string StartFolder; // "" lets the dialog choose
    std::string Filter;      // "Site Definition Files (*.sdf)|*.sdf"
    std::string DefaultExtension;
    bool AskBeforeOverwrite = false;
    bool MustExist = false;
};

// What the File commands need of the window: dialogs and the error message.
class IFileCommandsUi {
public:
    virtual ~IFileCommandsUi() = default;
    // The chosen file name, or "" when the dialog was cancelled.
    virtual std::string ChooseFile(const FileDialogRequest& request) = 0;
    virtual void ShowError(const std::string& text) = 0;
};

// The document operations the File commands hand their choices to.
class IFileDocument {
public:
    virtual ~IFileDocument() = default;
    // False when the user cancelled or a save failed.
    virtual bool Close() = 0;
    virtual bool New(const std::string& path) = 0;
    virtual bool IsXML(const std::string& path) = 0;
    // False when the file was not opened (the document has reported why).
    virtual bool Open(const std::string& path) = 0;
    virtual bool Save() = 0;
    virtual bool SaveAs(const std::string& path) = 0;
};

// The File menu's New, Open, Save, Save As and the recent-file entries: which dialog each
// shows, where it starts, and what it hands to the document.
class CQVFileCommands {
public:
    static constexpr const char* SdfFilter = "Site Definition Files (*.sdf)|*.sdf";
    // What Open says of a file that is not a site file at all (empty, or no XML).
    static std::string NotSiteFileText(const std::string& path);

    // The recent-file list is passed to each command: opening a recent file may replace it.
    CQVFileCommands(IFileDocument& document, IFileCommandsUi& ui)
        : m_document(document), m_ui(ui) {}

    // The dialogs' start folders, with trailing separators; "" when none.
    std::string UserDataFolder;
    std::string DocumentsFolder;

    bool File_New();
    bool File_Open(CRecentFiles& recent);
    // Opens a file named without the dialog (on the command line) as Open does: a file that
    // is no site file is refused with NotSiteFileText, and an opened one goes on the list.
    bool File_OpenPath(const std::string& name, CRecentFiles& recent);
    bool File_SaveAs(const CRecentFiles& recent);
    // Opens the recent file at index; a file that does not open leaves the list. Returns
    // true when it opened. reload: makes a fresh list from the settings (so the shortened
    // list is saved and read back at once).
    bool RecentFile_Open(CRecentFiles& recent, int index, const std::function<void()>& reload);

    // The TMG project chooser of the Database property: starts in the folder of the named
    // project, else in tmgProjectFolder.
    std::string Database_Choose(const std::string& projectPath,
                                const std::string& tmgProjectFolder);

private:
    std::string StartFolder(const std::string& otherwise) const;

    IFileDocument& m_document;
    IFileCommandsUi& m_ui;
};

// The "Set Default Values" list: the entries shown and the one selected.
struct DefaultChoices {
    static constexpr size_t MaxEntries = 97;
    static constexpr const char* Preferred = "English (U.S.) - Standard";
    std::vector<std::string> Entries;
    int Selected = -1;

    static DefaultChoices FromList(const std::string& choices);
};
