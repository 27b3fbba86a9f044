#include "tmg/CTMGDB.h"

#include "foundation/TextToolkit.h"
#include "platform/base/TextNoCase.h"
#include "platform/base/Windows1252.h"
#include "platform/xbase/DbfTable.h"
#include "platform/xbase/XBaseError.h"
#include "tmg/CTMGDataSetLoader.h"
#include "tmg/TMGIni.h"
#include "tmg/TMGTableCatalogue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const char* const ClassName = "CTMGDB";

std::string WithoutDots(std::string_view alias) {
    std::string out;
    for (char c : alias)
        if (c != '.')
            out += c;
    return out;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    return Ascii::Upper(a) == Ascii::Upper(b);
}

[[noreturn]] void Raise(const std::string& procedure, const std::string& description) {
    throw QVError(-1, description, QVError::SourceText(ClassName, procedure, ""));
}

int32_t WholeNumber(const std::string& text) {
    std::string digits = "0" + text;
    double value = std::atof(digits.c_str());
    if (!(value > -2147483648.0 && value < 2147483648.0))
        return 0;
    return static_cast<int32_t>(std::nearbyint(value));
}

} // namespace

CTMGDB::CTMGDB() = default;

CTMGDB::~CTMGDB() {
    CloseAllTables();
}

void CTMGDB::SetDataFolder(std::string_view folder) {
    m_dataFolder = std::string(Text::TrimBlanks(folder));
    if (m_dataFolder.empty() || (m_dataFolder.back() != '/' && m_dataFolder.back() != '\\'))
        m_dataFolder += '/';
}

void CTMGDB::SetFilePrefix(std::string_view baseName) {
    m_filePrefix = std::string(Text::TrimBlanks(baseName));
    if (!m_filePrefix.empty())
        m_filePrefix.pop_back();
}

void CTMGDB::SetErrorReporter(std::function<void(const QVError&)> reporter) {
    m_reporter = std::move(reporter);
}

void CTMGDB::SetWarningReporter(std::function<void(const std::string&)> reporter) {
    m_warningReporter = std::move(reporter);
}

std::string CTMGDB::ProjectPath(const std::string& fileName) const {
    namespace fs = std::filesystem;
    std::string named = m_dataFolder + fileName;
    std::error_code ec;
    if (fs::exists(named, ec))
        return named;
    std::string wanted = Ascii::Upper(fileName);
    for (const auto& entry : fs::directory_iterator(m_dataFolder, ec))
        if (Ascii::Upper(entry.path().filename().string()) == wanted)
            return entry.path().string();
    return named;
}

bool CTMGDB::OpenDataset() {
    bool result = false;
    DSID = 0;
    Text.RoleWordWitness = "Witness";
    Text.RoleWordPrincipal = "Principal";
    m_lastOpenError.reset();
    try {
        ClearErrorCode();
        VerifyIndexFiles();
        ReadVersion();
        PersonTablePerNoIndex = VersionMajor >= 5 ? "Per_No" : "PerByNo";
        Text.PrincipalRoleCode = VersionMajor >= 10 ? "00001" : "Principal";
        SourceRule = static_cast<int16_t>(GetProjectNumber("Advanced", "SourceRule", 0));
        ShortPlaceTemplate = GetShortPlaceTemplate();
        OpenTable("$", "$");
        CloseTable("$");
        result = true;
    } catch (QVError& e) {
        std::string description = e.Description();
        if (m_errorCode == XBaseError::Access)
            description = std::string("This application can not access TMG data ") +
                          "when TMG has the database open." +
                          " Please close TMG and try opening the dataset or project again." +
                          "\r\n\r\n" + description;
        else if (m_errorCode == -310)
            description = std::string("This application can not access TMG projects ") +
                          "unless the collate sequence is set to 'General', 'Machine', " +
                          "or 'ASCII'. See the Help pages." + "\r\n\r\n" + description;
        m_lastOpenError.emplace(e.Number(), description, e.Source());
        if (m_reporter)
            m_reporter(*m_lastOpenError);
    }
    IsOpen = result;
    return result;
}

void CTMGDB::CloseDataset() {
    CloseAllTables();
    IsOpen = false;
}

void CTMGDB::CheckError(const QVError& engineError, const std::string& what) {
    m_errorCode = engineError.Number();
    throw QVError(-1,
                  "Error (" + std::to_string(m_errorCode) + ") " +
                      XBaseError::CodeText(m_errorCode) + ": " + engineError.Description() + " " +
                      what,
                  ClassName);
}

bool CTMGDB::UsesOwnIndex(const std::string& suffix) const {
    std::string list = VersionMajor >= 5 ? "-I-L-M-N-R-ST-" : "-L-N-P-";
    return list.find("-" + suffix + "-") != std::string::npos;
}

void CTMGDB::DefineOwnIndexSet(DbfTable& table, const std::string& suffix) const {
    const std::string filter = ".NOT. DELETED()";
    std::vector<TagDefinition> tags;
    if (suffix == "I")
        tags = {{"BYSUBJ", "RLTYPE+STR(RLNUM)", filter},
                {"XNAME", "XNAME", filter},
                {"RLPER1", "RLPER1", filter}};
    else if (suffix == "L")
        tags = {{"BYRLNUM", "RLNUM", filter}};
    else if (suffix == "M")
        tags = {{"MJBYNUM", "MajNum", filter},
                {"BYREFID", "Ref_ID", filter},
                {"MJBYABBR", "UPPER(ABBREV)", filter},
                {"MJBYTITL", "PADR(UPPER(TITLE),40)", filter}};
    else if (suffix == "N") {
        tags = {{"BYNPER", "NPER", filter}, {"BYRECNO", "RECNO", filter}};
        if (IndexSurnames)
            tags.push_back(
                {"BYSURNAME", VersionMajor >= 5 ? "UPPER(SRNAMESORT)" : "LEFT(NAME,70)", filter});
    } else if (suffix == "P")
        tags = {{"BYRECNO", "RECNO", filter}};
    else if (suffix == "R")
        tags = {{"ByRecNo", "RecNo", filter}};
    else if (suffix == "ST")
        tags = {{"StyleID", "StyleID", filter}};
    for (TagDefinition& tag : tags)
        table.DefineTag(std::move(tag));
}

std::shared_ptr<DbfTable> CTMGDB::LoadTable(const std::string& suffix, const std::string& path,
                                            bool ownIndex) {
    auto cached = m_tables.find(suffix);
    if (cached != m_tables.end())
        return cached->second;
    std::shared_ptr<DbfTable> table = DbfTable::Open(path);
    if (m_warningReporter)
        for (const std::string& warning : table->Warnings())
            m_warningReporter(warning);
    if (ownIndex)
        DefineOwnIndexSet(*table, suffix);
    else
        for (TagDefinition& tag : TMGTableCatalogue::TMGTags(suffix))
            table->DefineTag(std::move(tag));
    m_tables[suffix] = table;
    return table;
}

int16_t CTMGDB::OpenTable(std::string_view suffixText, std::string_view aliasText) {
    const std::string suffix = Ascii::Upper(suffixText);
    const std::string alias = WithoutDots(aliasText);
    if (FindAlias(alias, false) >= 0)
        Raise("OpenTable", "Duplicate Alias: " + alias);
    if (m_entries.size() >= MaxTables)
        Raise("OpenTable", "Table limit exceeded");
    const std::string path = m_dataFolder + m_filePrefix + suffix;
    const bool ownIndex = UsesOwnIndex(suffix);
    const bool clone = FindSuffix(suffix, false) != -2;
    const std::string what = (clone ? "opening clone of " : "opening ") + path + ".dbf as " + alias;
    std::shared_ptr<DbfTable> table = Checked(what, [&] {
        return LoadTable(suffix, ProjectPath(m_filePrefix + suffix + ".dbf"), ownIndex);
    });
    TableEntry entry;
    entry.Handle = std::make_unique<DbfCursor>(table);
    entry.HasOwnIndex = ownIndex;
    entry.Suffix = suffix;
    entry.Alias = alias;
    m_entries.push_back(std::move(entry));
    return static_cast<int16_t>(m_entries.size() - 1);
}

DbfQuery* CTMGDB::CreateRelations() {
    for (TableEntry& entry : m_entries)
        entry.Relation = std::make_unique<DbfQuery>(*entry.Handle);
    return m_entries.empty() ? nullptr : m_entries[0].Relation.get();
}

void CTMGDB::CloseSlot(size_t slot) {
    if (slot + 1 != m_entries.size())
        m_entries[slot] = std::move(m_entries.back());
    m_entries.pop_back();
}

void CTMGDB::CloseAllTables() {
    while (!m_entries.empty())
        m_entries.pop_back();
    m_tables.clear(); // the own index sets go with their tables
    ClearErrorCode();
}

void CTMGDB::CloseTable(std::string_view alias) {
    int16_t slot = FindAlias(alias, false);
    if (slot < 0)
        return;
    CloseSlot(static_cast<size_t>(slot));
    ClearErrorCode();
}

int16_t CTMGDB::FindSuffix(std::string_view suffix, bool raise) {
    const std::string wanted = Ascii::Upper(suffix);
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].Suffix == wanted)
            return static_cast<int16_t>(i);
    if (raise)
        Raise("FindSuffix", "Suffix not found: " + std::string(suffix));
    return -2;
}

int16_t CTMGDB::FindAlias(std::string_view alias, bool raise) {
    const std::string wanted = WithoutDots(alias);
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (SameNoCase(m_entries[i].Alias, wanted))
            return static_cast<int16_t>(i);
    if (raise)
        Raise("FindAlias", "Alias not found: " + wanted);
    return -1;
}

DbfCursor& CTMGDB::GetTableHandle(std::string_view alias) {
    return *m_entries[static_cast<size_t>(FindAlias(alias, true))].Handle;
}

std::string CTMGDB::NewTempAlias() {
    return "ta" + std::to_string(m_tempAliasCounter++);
}

void CTMGDB::SplitSpec(std::string_view fieldRef, std::string& alias, std::string& name) const {
    size_t arrow = fieldRef.find("->");
    size_t at = arrow != std::string_view::npos ? arrow : fieldRef.find('.');
    if (at == std::string_view::npos)
        Raise("SplitSpec", "Invalid field or tag name: " + std::string(fieldRef));
    alias = std::string(fieldRef.substr(0, at));
    name = std::string(fieldRef.substr(at + (arrow != std::string_view::npos ? 2 : 1)));
}

bool CTMGDB::FieldExists(std::string_view fieldRef) {
    std::string alias, name;
    SplitSpec(fieldRef, alias, name);
    return GetTableHandle(alias).Table().FieldIndex(name) >= 0;
}

DbfField CTMGDB::GetField(std::string_view fieldRef) {
    std::string alias, name;
    SplitSpec(fieldRef, alias, name);
    DbfCursor& cursor = GetTableHandle(alias);
    int index = Checked(
        "getting field ", [&] { return cursor.Table().RequireField(name); }, fieldRef);
    return DbfField(cursor, index);
}

DbfField CTMGDB::GetFieldIfExists(std::string_view fieldRef) {
    if (!FieldExists(fieldRef))
        return {};
    return GetField(fieldRef);
}

void CTMGDB::SelectTag(std::string_view fieldRef) {
    std::string alias, name;
    SplitSpec(fieldRef, alias, name);
    SelectTagByHandle(GetTableHandle(alias), name);
}

void CTMGDB::SelectTagByHandle(DbfCursor& table, std::string_view tagName) {
    Checked(
        "selecting tag ", [&] { table.SelectTag(tagName); }, tagName);
}

int CTMGDB::GetFlagCount(bool afterDescInt) {
    std::string alias = NewTempAlias();
    OpenTable("$", alias);
    const DbfTable& table = GetTableHandle(alias).Table();
    int start = afterDescInt ? table.FieldIndex("desc_int") + 1 : table.FieldIndex("Sex");
    int count = 0;
    if (start >= 0 && !(afterDescInt && start == 0))
        count = static_cast<int>(table.Fields().size()) - start;
    CloseTable(alias);
    return count;
}

int CTMGDB::GetFlagFields(std::vector<std::string>& labels, std::vector<std::string>& names,
                          std::vector<std::string>& values, int maxCount, int maxLen) {
    std::string alias = NewTempAlias();
    OpenTable("$", alias);
    int sex = GetTableHandle(alias).Table().FieldIndex("Sex");
    CloseTable(alias);
    alias = NewTempAlias();
    OpenTable("$", alias);
    const DbfTable& person = GetTableHandle(alias).Table();
    labels.assign(static_cast<size_t>(std::max(maxCount, 0)), std::string());
    names = labels;
    values = labels;
    int count = 0;
    for (size_t f = static_cast<size_t>(std::max(sex, 0)); sex >= 0 && f < person.Fields().size();
         ++f) {
        const DbfFieldInfo& info = person.Fields()[f];
        std::string name = std::string(Text::TrimBlanks(info.Name));
        if (Ascii::Upper(name) == "TT" || info.Length > static_cast<uint32_t>(maxLen) ||
            count >= maxCount)
            continue;
        if (VersionMajor < 5) {
            names[count] = name;
            labels[count] = name;
            values[count].clear();
            ++count;
            continue;
        }
        // The flag counts only when the custom-flag table defines it for this data set.
        std::string flagAlias = NewTempAlias();
        OpenTable("C", flagAlias);
        DbfCursor& flags = GetTableHandle(flagAlias);
        SelectTagByHandle(flags, "FlagField");
        DbfField dsid(flags, flags.Table().RequireField("DSID"));
        DbfField label(flags, flags.Table().RequireField("FlagLabel"));
        DbfField value(flags, flags.Table().RequireField("FlagValue"));
        const std::string key = Ascii::Upper(name);
        for (auto r = flags.SeekExact(key); r == DbfCursor::Found; r = flags.SeekNext(key)) {
            if (flags.Deleted() || (dsid.Long() != DSID && dsid.Long() != 0))
                continue;
            names[count] = name;
            labels[count] = label.TrimmedText();
            values[count] = value.TrimmedText();
            ++count;
            break;
        }
        CloseTable(flagAlias);
    }
    CloseTable(alias);
    return count;
}

// Project files and version.

std::string CTMGDB::ProjectFile() const {
    return m_dataFolder + m_filePrefix + "_.pjc";
}

void CTMGDB::VerifyIndexFiles() {
    std::string missing;
    for (char c : std::string("$aefgiklmprstuw")) {
        std::string name = m_filePrefix + c + ".cdx";
        if (!std::filesystem::exists(ProjectPath(name)))
            missing += "\r\n" + name;
    }
    if (!missing.empty())
        Raise("VerifyIndexFiles", std::string("Index files are missing (see below); ") +
                                      "open the dataset in TMG to build the index files, " +
                                      "then close TMG and try again." +
                                      "\r\n\r\nIndex file(s) missing:" + missing);
}

std::string CTMGDB::GetProjectString(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) {
    if (VersionMajor < 5)
        return defaultValue;
    return TMGIni::ReadString(ProjectPath(m_filePrefix + "_.pjc"), section, key, defaultValue);
}

int32_t CTMGDB::GetProjectNumber(const std::string& section, const std::string& key,
                                 int32_t defaultValue) {
    std::string text = std::string(Text::TrimBlanks(GetProjectString(section, key, "")));
    if (text.empty())
        return defaultValue;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !(value > -2147483649.0 && value < 2147483648.0))
        return defaultValue;
    return static_cast<int32_t>(std::nearbyint(value));
}

std::string CTMGDB::GetProjectPath(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) {
    std::string text = GetProjectString(section, key, defaultValue);
    if (text.empty() || text.back() != '\\')
        text += '\\';
    return text;
}

void CTMGDB::ParseVersion(std::string_view text) {
    std::string version = std::string(Text::TrimBlanks(text));
    version = Text::ReplaceAllNoCase(version, "a", ".1");
    version = Text::ReplaceAllNoCase(version, "b", ".2");
    version = Text::ReplaceAllNoCase(version, "c", ".3");
    version = Text::ReplaceAllNoCase(version, "d", ".4");
    std::replace(version.begin(), version.end(), ',', '.');
    version = std::string(Text::TrimBlanks(version));
    std::string parts[3];
    size_t first = version.find('.');
    parts[0] = version.substr(0, first);
    if (first != std::string::npos) {
        size_t second = version.find('.', first + 1);
        parts[1] = version.substr(first + 1, second == std::string::npos ? std::string::npos
                                                                         : second - first - 1);
        if (second != std::string::npos)
            parts[2] = version.substr(second + 1);
    }
    VersionMajor = WholeNumber(parts[0]);
    VersionMinor = WholeNumber(parts[1]);
    VersionBuild = WholeNumber(parts[2]);
    char formatted[64];
    std::snprintf(formatted, sizeof formatted, "%03d.%03d.%03d", VersionMajor, VersionMinor,
                  VersionBuild);
    VersionString = formatted;
}

void CTMGDB::ReadVersion() {
    try {
        std::string oldFile = ProjectPath(m_filePrefix + "_.tmg");
        std::string pjc = ProjectPath(m_filePrefix + "_.pjc");
        if (std::filesystem::exists(oldFile)) {
            std::ifstream file(oldFile, std::ios::binary);
            std::string line;
            std::getline(file, line);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            line = Ascii::Upper(Windows1252::ToUtf8(line));
            for (const char* word : {"TMG", "VERSION"})
                for (size_t pos; (pos = line.find(word)) != std::string::npos;)
                    line.erase(pos, std::string(word).size());
            VersionInput = std::string(Text::TrimBlanks(line));
            ParseVersion(VersionInput);
        } else if (std::filesystem::exists(pjc)) {
            VersionInput = ReadProjectFileVersion(pjc);
            ParseVersion(VersionInput);
            if (VersionMajor <= 4) {
                VersionBuild = VersionMinor;
                VersionMinor = VersionMajor;
                VersionMajor = 5;
                VersionInput = "5." + std::to_string(VersionMinor);
                // The text form follows the moved numbers, so that readers that compare it
                // (the tag-type layout test) see a TMG 5 project as VersionMajor does.
                char formatted[64];
                std::snprintf(formatted, sizeof formatted, "%03d.%03d.%03d", VersionMajor,
                              VersionMinor, VersionBuild);
                VersionString = formatted;
            }
        }
    } catch (const QVError&) {
        throw; // a project file that names no version
    } catch (const std::exception&) {
        // An unreadable file leaves what was read so far.
    }
}

std::string CTMGDB::ReadProjectFileVersion(const std::string& pjc) {
    // Every project file that TMG writes carries its version stamp. Without one the version
    // would fall to 0 and then be taken for TMG 5.0, and the project read with the wrong
    // layouts, so a file that cannot be read or names no version is refused.
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(pjc, ec);
    const std::uintmax_t size = regular ? std::filesystem::file_size(pjc, ec) : 0;
    if (!regular || ec)
        Raise("ReadVersion", "The TMG project file " + pjc + " cannot be read.");
    if (size == 0)
        Raise("ReadVersion", "The TMG project file " + pjc + " is empty.");
    const std::string version =
        std::string(Text::TrimBlanks(TMGIni::ReadString(pjc, "Stamp", "PjcVersion", "")));
    if (version.empty())
        Raise("ReadVersion", "The TMG project file " + pjc +
                                 " holds no version ([Stamp] PjcVersion): it is not a TMG " +
                                 "project file, or it is damaged.");
    if (!std::isdigit(static_cast<unsigned char>(version.front())))
        Raise("ReadVersion", "The TMG project file " + pjc + " names the version \"" + version +
                                 "\", which is no TMG version.");
    return version;
}

std::string CTMGDB::GetShortPlaceTemplate() {
    const std::string defaultTemplate = "<[CITY], ><[COUNTY], ><[STATE]>";
    if (VersionMajor >= 5)
        return GetProjectString("Advanced", "SPTemplate", defaultTemplate);
    return ReadMemVariable("M_FVALSPLA", defaultTemplate);
}

std::string CTMGDB::ReadMemVariable(const std::string& name, const std::string& defaultValue) {
    const std::optional<std::string> file = WholeFile::Read(ProjectPath(m_filePrefix + "_.mem"));
    if (!file)
        return defaultValue;
    const std::string& bytes = *file;
    size_t pos = 0;
    while (pos < bytes.size()) {
        if (bytes[pos] != 'M') {
            ++pos;
            continue;
        }
        size_t nul = bytes.find('\0', pos + 1);
        if (nul == std::string::npos)
            return defaultValue;
        if ("M" + bytes.substr(pos + 1, nul - pos - 1) != name) {
            pos = nul + 1;
            continue;
        }
        size_t valueStart = nul + 1 + 22;
        if (valueStart >= bytes.size())
            return defaultValue;
        size_t valueEnd = bytes.find('\0', valueStart);
        return Windows1252::ToUtf8(bytes.substr(
            valueStart, valueEnd == std::string::npos ? std::string::npos : valueEnd - valueStart));
    }
    return defaultValue;
}

std::string CTMGDB::GetDatasetMemo() {
    if (VersionMajor >= 5) {
        try {
            CTMGDataSetLoader loader;
            loader.OpenTable(*this);
            bool found = false;
            loader.LoadDataset(DSID, found);
            return found ? loader.DComment : std::string();
        } catch (const QVError&) {
            return {};
        }
    }
    std::ifstream file(ProjectPath(m_filePrefix + "_.doc"), std::ios::binary);
    std::string text, line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        text += Windows1252::ToUtf8(line) + "\r\n";
    }
    return text;
}
