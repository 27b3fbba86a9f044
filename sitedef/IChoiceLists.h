#pragma once

#include <string>

// The choice lists that complete the property definitions when they are loaded: lists of
// quorvel.ini and names of files and folders in the program's folder pairs. Each answer is a
// "||"-separated list, "" when there is nothing to offer. The main window supplies them.
class IChoiceLists {
public:
    virtual ~IChoiceLists() = default;

    // "DateFormat", "CharacterSet", "Language", or any other choice list of quorvel.ini.
    virtual std::string IniList(const std::string& name) = 0;
    // Base names of the files of a folder pair: "Menus" (qvs), "Scripts\\Common" and the other
    // script folders (qvi), "Scripts\\Formats" (xsl), "Sorts" (qvs, sorted, at most 64).
    virtual std::string FileList(const std::string& folder) = 0;
    // Names of the sub-folders of "Themes" or "Layouts".
    virtual std::string FolderList(const std::string& folder) = 0;
};
