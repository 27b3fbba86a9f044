/*
 * Prepares a site in a scratch folder and opens it ready for building. The constructor writes the
 * project and a copy of the sample site file, EditSdf may then change that file, and Open connects
 * the build, styles and commands before loading it. Log reads back what a build wrote, and the
 * free functions edit site text and compare results with golden files.
 */
#include "tests/sitebuild/BuildFixture.h"

#include "foundation/Preferences.h"
#include "sitebuild/CQVBuildSdfHost.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/IChoiceLists.h"
#include "templating/CQVProgramFiles.h"
#include "templating/CQVStyles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Replaces whatever stands between the property's name and its closing tag, so a property without
// a value gains one. Only the first property of that name changes, and it must already be in the
// text. The value goes in unescaped.
std::string ReplaceValue(std::string text, const std::string& property, const std::string& value) {
    const std::string open = "<p><n>" + property + "</n>";
    size_t at = text.find(open);
    size_t end = text.find("</p>", at);
    text.replace(at + open.size(), end - at - open.size(), "<v>" + value + "</v>");
    return text;
}

} // namespace

std::string Setting(const std::string& property, const std::string& value) {
    return "<p><n>" + property + "</n><v>" + value + "</v></p>";
}

// A missing marker fails the test with its text, and the insert then throws std::out_of_range
// because the position lies past the end.
std::string InsertBefore(std::string text, const std::string& marker, const std::string& rows) {
    const size_t at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return text.insert(at, rows);
}

void ExpectGoldenFile(const std::string& text, const fs::path& golden) {
    if (std::getenv("QV_UPDATE_GOLDEN")) {
        fs::create_directories(golden.parent_path());
        // The temporary stream closes at the end of this statement, so the comparison below reads
        // the complete new file. Binary mode keeps the line ends as they are in text.
        std::ofstream(golden, std::ios::binary) << text;
    }
    EXPECT_EQ(text, ReadText(golden));
}

BuildSite::BuildSite(const std::string& databaseValue, const std::string& dsid,
                     const std::string& description)
    : BuildSite(description.empty() ? TMGFixture::ReadDescription(std::string(QV_SOURCE_DIR) +
                                                                  "/tests/fixtures/family.tmgdesc")
                                    : TMGFixture::ParseDescription(description, "family"),
                databaseValue, dsid) {}

BuildSite::BuildSite(const TMGFixture::Project& project, const std::string& databaseValue,
                     const std::string& dsid) {
    TMGFixture::WriteProject(project, (Folder() / "proj").string());
    std::string sdf = ReadText(fs::path(QV_SOURCE_DIR) / "examples" / "sample.sdf");
    sdf = ReplaceValue(sdf, "Database", databaseValue);
    sdf = ReplaceValue(sdf, "DSID", dsid);
    std::ofstream(Sdf(), std::ios::binary) << sdf;
}

// Defined here because the header only forward-declares some of the classes held by unique_ptr,
// and deleting them needs their full definitions.
BuildSite::~BuildSite() = default;

bool BuildSite::Open(IBuildHost* host) {
    CQVBuild::Environment environment;
    environment.ProgramFolder = fs::path(QV_SOURCE_DIR) / "data";
    environment.UserDataFolder = UserDataFolder;
    environment.ReadProgramIni();
    environment.Drives = Drives;
    environment.FeedTimeoutSeconds = FeedTimeoutSeconds;
    environment.SentenceHandlers = SentenceHandlers;
    // An unset option leaves the environment's value alone, so whatever ReadProgramIni put there
    // stays in force.
    if (ForceSubjectRoleVersion)
        environment.ForceSubjectRoleVersion = *ForceSubjectRoleVersion;
    environment.ExhibitEntries = ExhibitEntries;
    m_build = std::make_unique<CQVBuild>(m_sdf, host ? *host : m_host, m_messages, environment);
    m_sdfHost = std::make_unique<CQVBuildSdfHost>(m_messages, m_build.get());
    // The window and the unattended build load the program's style sheets whenever a file is
    // opened, which fills in the style values the file lacks (a chart box's border and
    // padding among them); a site opened without them would be laid out as no user sees it.
    // The build's own style-sheet steps stay off: they are tested through the unattended build.
    m_programFiles =
        std::make_unique<CQVProgramFiles>(environment.ProgramFolder.string(), std::string());
    m_styles = std::make_unique<CQVStyles>(*m_programFiles, m_sdf, m_scriptHost);
    CQVStyles::Host stylesHost;
    // The callback keeps this, which stays valid because a BuildSite cannot be copied or moved.
    stylesHost.ShowMessage = [this](const std::string& text) {
        Preferences::ShowMessage(m_messages, text);
    };
    m_styles->SetHost(stylesHost);
    // The styles must be attached before SDF_File_Open below, as they take part in loading the
    // file.
    m_sdfHost->Styles = m_styles.get();
    m_lists = std::make_unique<CQVNoChoiceLists>();
    CQVSdfCommands::Settings settings;
    settings.ProgramFolder = environment.ProgramFolder;
    settings.LanguageKeys = environment.LanguageKeys;
    settings.LanguageNames = environment.LanguageNames;
    m_commands = std::make_unique<CQVSdfCommands>(m_docs, m_sdf, *m_sdfHost, *m_lists, settings);
    if (!m_commands->SDF_File_Open(Sdf().string()))
        return false;
    // These values come from the opened site file, so they can be passed to the build only after
    // the open has succeeded.
    m_build->SetFolders(m_commands->InputFolder(), m_commands->OutputFolder());
    m_build->SetProjectPath(m_sdf.GetValue("Database.Database"));
    m_build->SetDatasetID(m_commands->DataSetId());
    return true;
}

void BuildSite::EditSdf(const std::map<std::string, std::string>& edits) const {
    std::string text = ReadText(Sdf());
    // Edits apply in key order, each to the result of the one before, so a later key can match
    // text that an earlier edit put in.
    for (const auto& [find, with] : edits)
        text = ReplaceOnce(text, find, with);
    std::ofstream(Sdf(), std::ios::binary) << text;
}

std::string BuildSite::Log() const {
    return ReadText(Folder() / "site-log.htm");
}
