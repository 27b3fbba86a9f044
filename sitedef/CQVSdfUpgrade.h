#pragma once

#include "sitedef/XmlDoc.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class CQVDFile;
class CQVDefaultContent;
class CQVSdfHost;

// Brings a freshly loaded Site Definition File written by an older program to the current
// layout, step by step by the file's version. Only the document in memory changes. A step
// that meets a missing element or a value that is not a number skips that part of its work
// instead of failing, so an old file always opens.
class CQVSdfUpgrade {
public:
    // languageKeys and languageNames: the parallel "||" lists of the program's languages.
    CQVSdfUpgrade(CQVDFile& sdf, CQVDefaultContent& content, CQVSdfHost& host,
                  std::filesystem::path defaultsFolder, std::string languageKeys,
                  std::string languageNames);

    void SDF_File_Convert();
    // After the tag list of the project is loaded: an old flag field name becomes its label.
    void SDF_File_ConvertFlagField(const std::vector<std::string>& flagLabels,
                                   const std::vector<std::string>& flagFields);

    std::string LanguageDefaults_GetValue(const std::string& language, const std::string& name);
    void LanguageDefaults_CopySection(const std::string& language, const std::string& section,
                                      const std::string& condition);

    void SDF_File_ConvertBefore4();
    void SDF_File_ConvertBefore5();
    void SDF_File_ConvertV7();
    void SDF_File_CheckBackslashes();
    void SDF_File_ConvertMainPageLink();
    void SDF_File_ConvertPeople();
    void SDF_File_ConvertGallerySizes();
    void SDF_File_ConvertUserSelectors();
    void SDF_File_ConvertChartStrings();
    void SDF_File_ConvertTagGroups();
    void SDF_File_ConvertMenuSide();

private:
    const XmlDoc* LanguageDefaults(const std::string& language);
    std::string SiteLanguagePrefix() const;
    // Copies a setting of an older layout only when the file holds it.
    void CopyOldValue(const std::string& from, const std::string& to);
    void SetFromTaken(const std::string& to, const std::string& from);
    // Renames a section; when the document already has one of the new name (from the
    // definitions), the renamed values are merged into it.
    void RenameSection(const std::string& oldName, const std::string& newName);
    void ReportNames(const std::vector<std::pair<std::string, std::string>>& hits,
                     const std::string& message);

    CQVDFile* m_sdf;
    CQVDefaultContent* m_content;
    CQVSdfHost* m_host;
    std::filesystem::path m_defaultsFolder;
    std::string m_languageKeys;
    std::string m_languageNames;
    std::string m_version;
    std::map<std::string, XmlDoc> m_defaults;
};
