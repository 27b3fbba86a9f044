#pragma once

#include "sitedef/XmlDoc.h"

#include <filesystem>
#include <string>

class CQVDFile;

// The starting content of a new Site Definition File: the default user items, the person-entry
// sections of a person-entry format with the default tag groups, and the insertion of one user
// item. The upgrade of old files builds their person sections with the same code.
class CQVDefaultContent {
public:
    CQVDefaultContent(CQVDFile& sdf, std::filesystem::path personEntryFile);

    // Appends a new user item to parent (none: to "User Items.Items"); none, and nothing
    // added, when the title is empty.
    XmlNode UserItems_Insert(XmlNode parent, const std::string& itemType,
                             const std::string& subType, const std::string& title,
                             const std::string& menu, const std::string& url,
                             const std::string& image);
    void Item_SetEnabled(XmlNode item, const std::string& value);
    // "ui" and the first free number (two digits at least) from the user-item count plus one.
    std::string Items_ProposeName() const;

    static std::string TagGroups_DefaultXML(bool bmdbFirstEnabled, bool sortByTagGroup);
    // Builds the person-entry sections of the format (the "Default" format when the name has
    // none) from the old settings of the document, with the tag groups given as XML text.
    void PersonEntry_AddDefaultSections(const std::string& formatName,
                                        const std::string& tagGroupsXML);
    // The default user items and person sections of a new file.
    void AddDefaultContent();

private:
    XmlNode ItemsProperty() const;
    CQVDFile* m_sdf;
    std::filesystem::path m_personEntryFile;
};
