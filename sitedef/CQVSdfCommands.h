#pragma once

#include "sitedef/CQVDFile.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CQVSiteDocuments;
class CQVSections;
class IChoiceLists;
class CQVSdfHost;

// The commands that create, open, close and save the one Site Definition File the program
// edits at a time, with the version checks, the upgrade of older files and the input and
// output folders beside every file ("Smith.sdf" has "Smith-i" and "Smith-o").
class CQVSdfCommands {
public:
    struct Settings {
        std::filesystem::path ProgramFolder;  // pd.xml, person-entry.xml, Defaults
        std::filesystem::path UserDataFolder; // its Defaults overlays the program's; may be empty
        std::string LanguageKeys;             // "||" lists of the program's languages
        std::string LanguageNames;
    };

    CQVSdfCommands(CQVSiteDocuments& documents, CQVDFile& sdf, CQVSdfHost& host,
                   IChoiceLists& lists, Settings settings);
    ~CQVSdfCommands();

    bool SDF_File_Close();
    bool SDF_File_New(const std::string& path);
    bool SDF_File_Open(const std::string& path);
    static bool SDF_File_IsXML(const std::string& path);
    bool SDF_File_Save(const std::string& fileSpec, bool askIfConverted);
    bool SDF_File_SaveAs(const std::string& path);
    static std::string SDF_File_VersionString();
    void SDF_File_PrepareFolders(const std::string& path, bool warnIfExists);
    void SDF_File_ReadDSID();
    void SDF_File_CreateFromDefault(const std::string& path);

    int DataSetId() const { return m_dataSetId; }
    const std::filesystem::path& InputFolder() const { return m_inputFolder; }
    const std::filesystem::path& OutputFolder() const { return m_outputFolder; }
    std::vector<CQVListEntry>& Tags() { return m_tags; }
    // The tag group of each entry of Tags(), and the open project's flags (labels and their
    // possible values); all empty while no project is open.
    const std::vector<int32_t>& TagGroups() const { return m_tagGroups; }
    const std::vector<std::string>& FlagLabels() const { return m_flagLabels; }
    const std::vector<std::string>& FlagValues() const { return m_flagValues; }
    const CQVSections* Sections() const { return m_sections.get(); }
    // Reads the tag list and flags of the project that "Database.Database" and the data set
    // number read last name (again after the Database button chose another project).
    void LoadProject();

    static constexpr const char* MinimumVersion = "0001.010.011";

private:
    void OpenLoaded(const XmlDoc& file, const std::string& path);
    void ShowConvertedStatus();

    CQVSiteDocuments* m_docs;
    CQVDFile* m_sdf;
    CQVSdfHost* m_host;
    IChoiceLists* m_lists;
    Settings m_settings;

    std::unique_ptr<CQVSections> m_sections;
    std::string m_projectPath;
    int m_dataSetId = -1;
    std::string m_dataSetName;
    int m_flagCount = 0;
    std::vector<std::string> m_flagLabels;
    std::vector<std::string> m_flagFields;
    std::vector<std::string> m_flagValues;
    std::vector<int32_t> m_tagGroups;
    std::filesystem::path m_inputFolder;
    std::filesystem::path m_outputFolder;
    std::vector<CQVListEntry> m_tags;
    // The Tags list holds the project's tag types (not only what a file remembered).
    bool m_tagsLoaded = false;
};
