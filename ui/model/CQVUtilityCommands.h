#pragma once

#include "platform/xml/XmlNode.h"

#include <filesystem>
#include <string>
#include <vector>

class CFileChoice;
class CQVDFile;

// The main window's smaller site commands without Qt: what Browse Site and Open Publish Log
// open, Remove Unused Properties, and what an external command of quorvel.ini does.
class CQVUtilityCommands {
public:
    static constexpr const char* ExternalSection = "External Commands";
    static constexpr const char* PublishLogName = "qv-ftp.log";

    // The site's first page: the output folder's "index" page, else its "p1.txt"; "" when
    // neither exists.
    static std::string BrowseSiteTarget(const std::filesystem::path& outputFolder,
                                        const std::string& pageSuffix);
    // "qv-ftp.log" beside the site file; "" when there is none.
    static std::string PublishLogTarget(const CQVDFile& file);

    // Removes the style sections of themes other than the current one and returns the status
    // text ("Removed 12 properties (3,456 bytes)"). The file is marked changed only when a
    // section went.
    struct Removal {
        int Properties = 0;
        int Sections = 0;
        long long SavedCharacters = 0;
        std::string StatusText;
    };
    static Removal RemoveUnusedProperties(CQVDFile& file);

    // Search Properties: the message that lists the properties whose name (byName) or value
    // holds term, case-sensitive, each as "Property: Section.Name, Value: value"; a password
    // property's value shows as HiddenValue.
    static constexpr const char* HiddenValue = "********";
    static std::string Properties_Search(CQVDFile& file, std::string term, bool byName);
    // "Section.Name" of a property element: the `n` texts of it and its parents, outermost
    // first, up to the first element without one.
    static std::string Properties_NodeName(XmlNode property);

    // External command n of quorvel.ini: DocN opens a document (the user data folder's copy
    // when it has one), else CmdN starts a program from its argument vector, never through a
    // shell. Nothing when both are empty.
    struct ExternalCommand {
        enum Kind { None, OpenDocument, StartProgram } What = None;
        std::string Document;
        std::vector<std::string> Arguments;
    };
    static ExternalCommand ExternalCommand_Resolve(CFileChoice& ini, int number,
                                                   const std::string& userDataFolder);
    // Starts the program without waiting for it; false when it could not be started.
    static bool ExternalCommand_Start(const ExternalCommand& command);
};
