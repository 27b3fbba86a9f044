#pragma once

#include "platform/base/QVError.h"
#include "platform/xbase/DbfCursor.h"
#include "platform/xbase/DbfField.h"
#include "platform/xbase/DbfQuery.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DbfTable;

// Words and modes that TMG text handling shares across a project opening and a build.
struct TMGTextSettings {
    int16_t MemoMode = 0;
    std::string RoleWordWitness = "Witness";
    std::string RoleWordPrincipal = "Principal";
    std::string PrincipalRoleCode = "Principal";
};

// The open TMG project and data set: a registry of at most 48 open tables addressed by alias,
// clones for a second cursor on a table, the program's own index sets (held in memory, never
// written into the project folder), the project's version and settings.
//
// Tables are read once per opening of the project: every table of a suffix, clone or not,
// shares one in-memory copy of its index tags until CloseAllTables.
class CTMGDB {
public:
    static constexpr int MaxTables = 48;

    CTMGDB();
    ~CTMGDB();
    CTMGDB(const CTMGDB&) = delete;
    CTMGDB& operator=(const CTMGDB&) = delete;

    // Public fields.
    bool IsOpen = false;
    int32_t DSID = 0;
    bool IndexSurnames = false;
    std::string PersonTablePerNoIndex;
    std::string VersionInput;
    std::string VersionString;
    int32_t VersionMajor = 0;
    int32_t VersionMinor = 0;
    int32_t VersionBuild = 0;
    int16_t SourceRule = 0;
    std::string ShortPlaceTemplate;
    TMGTextSettings Text;

    // The project folder (a "/" is added when missing) and the prefix of its files (the
    // project file's base name, stored without its last character).
    const std::string& DataFolder() const { return m_dataFolder; }
    void SetDataFolder(std::string_view folder);
    const std::string& FilePrefix() const { return m_filePrefix; }
    void SetFilePrefix(std::string_view baseName);

    // Opening and closing a project.
    bool OpenDataset();
    void CloseDataset();
    // OpenDataset reports its failure here (the window shows it; an unattended build logs it).
    void SetErrorReporter(std::function<void(const QVError&)> reporter);
    const std::optional<QVError>& LastOpenError() const { return m_lastOpenError; }
    // What is odd but readable about a table or its memo file (each naming its file), said
    // once per table and opening of the project; the build logs these as warnings.
    void SetWarningReporter(std::function<void(const std::string&)> reporter);

    // Tables.
    int16_t OpenTable(std::string_view suffix, std::string_view alias);
    DbfQuery* CreateRelations();
    void CloseAllTables();
    void CloseTable(std::string_view alias);
    bool FieldExists(std::string_view fieldRef);
    int16_t FindSuffix(std::string_view suffix, bool raise);
    int16_t FindAlias(std::string_view alias, bool raise);
    DbfCursor& GetTableHandle(std::string_view alias);
    std::string NewTempAlias();
    DbfField GetField(std::string_view fieldRef);
    // An invalid field (IsValid false) when the table has no such field.
    DbfField GetFieldIfExists(std::string_view fieldRef);
    int GetFlagCount(bool afterDescInt);
    int GetFlagFields(std::vector<std::string>& labels, std::vector<std::string>& names,
                      std::vector<std::string>& values, int maxCount, int maxLen);
    void SelectTag(std::string_view fieldRef);
    void SelectTagByHandle(DbfCursor& table, std::string_view tagName);
    int16_t TableCount() const { return static_cast<int16_t>(m_entries.size()); }
    // The alias and suffix registered in a slot (tests and diagnostics).
    const std::string& SlotAlias(int slot) const { return m_entries.at(slot).Alias; }
    const std::string& SlotSuffix(int slot) const { return m_entries.at(slot).Suffix; }
    bool SlotHasOwnIndex(int slot) const { return m_entries.at(slot).HasOwnIndex; }

    // Engine failures: the code of the last one (0 when none), and the error that reports
    // one as "Error (code) text what" from the source "CTMGDB".
    int32_t ErrorCode() const { return m_errorCode; }
    void ClearErrorCode() { m_errorCode = 0; }
    [[noreturn]] void CheckError(const QVError& engineError, const std::string& what);
    // Runs an engine call, turning its failure into CheckError's error about what followed by
    // subject (joined only on failure: tags are selected before nearly every seek).
    template <typename Call>
    auto Checked(std::string_view what, Call&& call, std::string_view subject = {})
        -> decltype(call());

    // Project files and version.
    std::string GetDatasetMemo();
    std::string ProjectFile() const;
    void VerifyIndexFiles();
    std::string GetProjectString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue);
    int32_t GetProjectNumber(const std::string& section, const std::string& key,
                             int32_t defaultValue);
    std::string GetProjectPath(const std::string& section, const std::string& key,
                               const std::string& defaultValue);
    // Raises (naming the file) for a project file that cannot be read or names no version.
    void ReadVersion();
    void ParseVersion(std::string_view text);
    std::string GetShortPlaceTemplate();
    std::string ReadMemVariable(const std::string& name, const std::string& defaultValue);

    // The path of a file of the data folder, found without regard to letter case; the path
    // as named when no file matches.
    std::string ProjectPath(const std::string& fileName) const;

private:
    struct TableEntry {
        std::unique_ptr<DbfCursor> Handle;
        std::unique_ptr<DbfQuery> Relation;
        bool HasOwnIndex = false;
        std::string Suffix;
        std::string Alias;
    };

    std::string ReadProjectFileVersion(const std::string& pjc);
    bool UsesOwnIndex(const std::string& suffix) const;
    std::shared_ptr<DbfTable> LoadTable(const std::string& suffix, const std::string& path,
                                        bool ownIndex);
    void DefineOwnIndexSet(DbfTable& table, const std::string& suffix) const;
    void SplitSpec(std::string_view fieldRef, std::string& alias, std::string& name) const;
    void CloseSlot(size_t slot);

    std::string m_dataFolder;
    std::string m_filePrefix;
    std::vector<TableEntry> m_entries;
    std::map<std::string, std::shared_ptr<DbfTable>> m_tables; // by suffix, while open
    int16_t m_tempAliasCounter = 0;
    int32_t m_errorCode = 0;
    std::function<void(const QVError&)> m_reporter;
    std::function<void(const std::string&)> m_warningReporter;
    std::optional<QVError> m_lastOpenError;
};

template <typename Call>
auto CTMGDB::Checked(std::string_view what, Call&& call, std::string_view subject)
    -> decltype(call()) {
    try {
        return call();
    } catch (const QVError& e) {
        if (e.Source() != "xBase")
            throw;
        CheckError(e, std::string(what).append(subject));
    }
}
