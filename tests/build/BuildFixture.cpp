/*
 * Builds the scratch site that build tests run on and opens it through the site-file commands. The
 * constructor writes the family project into "proj" and a copy of the sample site file with its
 * database and data set values replaced. Open then wires build, host and commands together and
 * hands the build the folders, project path and data set that the opened site file gives, so it
 * has to succeed before a build is run.
 */
#include "tests/build/BuildFixture.h"

#include "sitedef/IChoiceLists.h"
#include "tools/tmgfixture/TMGFixture.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class NoLists : public IChoiceLists {
public:
    std::string IniList(const std::string&) override { return {}; }
    std::string FileList(const std::string&) override { return {}; }
    std::string FolderList(const std::string&) override { return {}; }
};

// Passes the tag list request of the site-file commands on to the build under test, which must
// outlive this host because only a reference is kept.
class TagListHost : public CQVSdfHost {
public:
    TagListHost(IMessageSink& sink, CQVBuild& build) : CQVSdfHost(sink), m_build(build) {}
    bool Project_LoadTagList(const std::string& path, int dataSetId,
                             CQVProjectInfo& info) override {
        m_build.SetDatasetID(dataSetId);
        return m_build.Project_LoadTagList(path, info);
    }

private:
    CQVBuild& m_build;
};

// Swaps everything between the property's name element and the next "</p>" for one value element,
// so an old value of any length goes. The first property of that name is taken, it must exist in
// the text, and the value goes in unescaped.
std::string ReplaceValue(std::string text, const std::string& property, const std::string& value) {
    const std::string open = "<p><n>" + property + "</n>";
    size_t at = text.find(open);
    size_t end = text.find("</p>", at);
    text.replace(at + open.size(), end - at - open.size(), "<v>" + value + "</v>");
    return text;
}

} // namespace

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

BuildSite::BuildSite(const std::string& databaseValue, const std::string& dsid) {
    TMGFixture::WriteProject(
        TMGFixture::ReadDescription(std::string(QV_SOURCE_DIR) + "/tests/fixtures/family.tmgdesc"),
        (Folder() / "proj").string());
    std::string sdf = ReadText(fs::path(QV_SOURCE_DIR) / "examples" / "sample.sdf");
    sdf = ReplaceValue(sdf, "Database", databaseValue);
    sdf = ReplaceValue(sdf, "DSID", dsid);
    std::ofstream(Sdf(), std::ios::binary) << sdf;
}

bool BuildSite::Open(IBuildHost* host) {
    CQVBuild::Environment environment;
    environment.ProgramFolder = fs::path(QV_SOURCE_DIR) / "data";
    // The build comes first because TagListHost binds a reference to it.
    m_build = std::make_unique<CQVBuild>(m_sdf, host ? *host : m_host, m_messages, environment);
    m_sdfHost = std::make_unique<TagListHost>(m_messages, *m_build);
    m_lists = std::make_unique<NoLists>();
    CQVSdfCommands::Settings settings;
    settings.ProgramFolder = environment.ProgramFolder;
    m_commands = std::make_unique<CQVSdfCommands>(m_docs, m_sdf, *m_sdfHost, *m_lists, settings);
    if (!m_commands->SDF_File_Open(Sdf().string()))
        return false;
    m_build->SetFolders(m_commands->InputFolder(), m_commands->OutputFolder());
    m_build->SetProjectPath(m_sdf.GetValue("Database.Database"));
    m_build->SetDatasetID(m_commands->DataSetId());
    return true;
}

std::string BuildSite::Log() const {
    return ReadText(Folder() / "site-log.htm");
}
