#pragma once

#include "foundation/CUnattendedMessageSink.h"
#include "pages/IPersonPageFilter.h"
#include "sitebuild/CQVBuild.h"
#include "sitebuild/IBuildHost.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"
#include "sitedef/CQVSdfHost.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/IChoiceLists.h"
#include "templating/CQVScriptHost.h"
#include "tests/support/ProjectText.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestText.h"
#include "tools/tmgfixture/TMGFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

class CQVBuildSdfHost;
class IExhibitEntries;
class CQVProgramFiles;
class CQVStyles;

// A build host that records the status line and lets a test stop the build.
class RecordingBuildHost : public IBuildHost {
public:
    void Status_Show(const std::string& text) override { Statuses.push_back(text); }
    bool PumpEvents() override { return StopNow; }
    bool ShowIDs() const override { return IDs; }
    std::vector<std::string> Statuses;
    bool StopNow = false;
    bool IDs = false;
};

// A site in a temporary folder: the family TMG project in "proj", the sample site file as
// "site.sdf" pointing at it, opened the way the program opens it, and a build of it.
class BuildSite {
public:
    // databaseValue and dsid replace the site file's "Database.Database" and "Database.DSID";
    // description, when given, is the project's description in place of the family's.
    explicit BuildSite(const std::string& databaseValue = "proj\\family__.pjc",
                       const std::string& dsid = "1", const std::string& description = "");
    // The site over a project the test put together, written into "proj".
    explicit BuildSite(const TMGFixture::Project& project,
                       const std::string& databaseValue = "proj\\family__.pjc",
                       const std::string& dsid = "1");
    ~BuildSite();
    BuildSite(const BuildSite&) = delete;
    BuildSite& operator=(const BuildSite&) = delete;

    std::filesystem::path Folder() const { return m_scratch.Path(); }
    std::filesystem::path Sdf() const { return Folder() / "site.sdf"; }
    std::filesystem::path Output() const { return Folder() / "site-o"; }
    std::filesystem::path Input() const { return Folder() / "site-i"; }
    std::filesystem::path ProjectTable(const std::string& fileName) const {
        return Folder() / "proj" / fileName;
    }
    std::string Log() const;
    std::string Out() const { return m_out.str(); }
    // Creates relative (with its folders) in the site's folder holding text; returns its path.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        return m_scratch.Write(relative, text);
    }

    // Rewrites the site file with each text found in it replaced once, in the map's order.
    void EditSdf(const std::map<std::string, std::string>& edits) const;

    // Opens the site file (built with host, or the recording host) as the programs do, the
    // program's style sheets filling in the style values the file lacks; false when it cannot
    // be opened.
    bool Open(IBuildHost* host = nullptr);
    CQVBuild& Build() { return *m_build; }
    CQVDFile& Site() { return m_sdf; }
    RecordingBuildHost& Host() { return m_host; }
    // The drive map the build is opened with (none by default).
    PathResolver::DriveMap Drives;
    // How long the build waits for a news feed.
    long FeedTimeoutSeconds = 10;
    // Sentence-variable handlers the build uses in place of its own.
    std::shared_ptr<const SentenceHandlerSet> SentenceHandlers;
    // quorvel.ini's [TMGVersion] ForceSubjectRoleVersion for the build, when set.
    std::optional<int32_t> ForceSubjectRoleVersion;
    // The user data folder the build is opened with, with its trailing "/" (none by default).
    std::string UserDataFolder;
    // An exhibit writer the build's pages use in place of its own.
    std::shared_ptr<IExhibitEntries> ExhibitEntries;
    CUnattendedMessageSink& Messages() { return m_messages; }

private:
    ScratchFolder m_scratch;
    std::ostringstream m_out;
    CUnattendedMessageSink m_messages{m_out};
    RecordingBuildHost m_host;
    CQVSiteDocuments m_docs;
    CQVDFile m_sdf{m_docs};
    std::unique_ptr<CQVBuild> m_build;
    CQVScriptHost m_scriptHost;
    std::unique_ptr<CQVProgramFiles> m_programFiles;
    std::unique_ptr<CQVStyles> m_styles;
    std::unique_ptr<CQVBuildSdfHost> m_sdfHost;
    std::unique_ptr<IChoiceLists> m_lists;
    std::unique_ptr<CQVSdfCommands> m_commands;
};

// A people filter whose pages the test sets in PageOf; every name may show and everyone has
// full details.
class TablePages : public IPersonPageFilter {
public:
    // People missing from PageOf are on unlistedPage; Pages() answers pages.
    TablePages(int32_t unlistedPage, int32_t pages)
        : m_unlistedPage(unlistedPage), m_pages(pages) {}

    std::map<int32_t, int32_t> PageOf;
    int32_t PersonPage(int32_t perNo) const override {
        auto it = PageOf.find(perNo);
        return it == PageOf.end() ? m_unlistedPage : it->second;
    }
    int32_t NextPage(int32_t page) const override { return page + 1; }
    int32_t FirstPage() const override { return 1; }
    int32_t Pages() const override { return m_pages; }
    int32_t HighValue() const override { return 40; }
    bool ShowName(int32_t, int32_t) const override { return true; }
    bool HasFullDetails(int32_t) const override { return true; }
    int32_t People() const override { return static_cast<int32_t>(PageOf.size()); }

private:
    int32_t m_unlistedPage;
    int32_t m_pages;
};

// The sample site on the family project, built once by each test with the site-file edits given.
class BuiltSiteTest : public ::testing::Test {
protected:
    void Build(const std::map<std::string, std::string>& edits = {}) {
        site.EditSdf(edits);
        ASSERT_TRUE(site.Open()) << site.Out();
        outcome = site.Build().MakeSite(true, true);
        log = site.Log();
    }
    BuildSite site;
    CQVBuild::Outcome outcome = CQVBuild::Outcome::NotStarted;
    std::string log;
};

// One site built for all the tests of a suite, which only read what the build wrote: Suite
// provides `static std::unique_ptr<BuildSite> Prepare()`, the site ready to open, and may
// provide `static void BeforeBuild(BuildSite&)`, called on the opened site just before the
// build (to replace a step). Name the suite in SHARED_SUITES of its test program, so that its
// tests run in one process and the build is made once.
template <typename Suite>
class SharedBuiltSite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_site = Suite::Prepare();
        if (s_site->Open()) {
            Suite::BeforeBuild(*s_site);
            s_outcome = s_site->Build().MakeSite(true, true);
        }
        s_log = s_site->Log();
    }
    static void TearDownTestSuite() { s_site.reset(); }
    static void BeforeBuild(BuildSite&) {}

    BuildSite& site = *s_site;
    const CQVBuild::Outcome& outcome = s_outcome;
    const std::string& log = s_log;

private:
    static inline std::unique_ptr<BuildSite> s_site;
    static inline CQVBuild::Outcome s_outcome = CQVBuild::Outcome::NotStarted;
    static inline std::string s_log;
};

// The sample site on the family project as it is shipped, built once for its suite.
class SampleSite : public SharedBuiltSite<SampleSite> {
public:
    static std::unique_ptr<BuildSite> Prepare() { return std::make_unique<BuildSite>(); }
};

// The end of the sample site's Home page item with its welcome text, which tests replace by
// values and children of their own.
inline const std::string HomeEnd =
    "<page-set>Main Page</page-set><item t=\"Text\" "
    "id=\"ui20\"><title>Welcome</title><enabled>1</enabled><text>"
    "&lt;p&gt;Welcome to our family history. Browse the people of this site by surname or by "
    "name, or search for a person.&lt;/p&gt;</text></item></item>";

// A site-file property with its value, as the sample site file writes it.
std::string Setting(const std::string& property, const std::string& value);

// Inserts rows just before marker, for rows that must come last in their table.
std::string InsertBefore(std::string text, const std::string& marker, const std::string& rows);

// A built page's own content: what its layout puts between the opening of its main element and
// the main element's end.
inline std::string Content(const std::filesystem::path& page) {
    const std::string text = ReadText(page);
    const std::size_t start = text.find("<main id=\"content\">");
    const std::size_t end = text.find("</main>");
    EXPECT_NE(start, std::string::npos) << page;
    return start == std::string::npos || end == std::string::npos ? text
                                                                  : text.substr(start, end - start);
}

// Compares text with the golden file, first rewriting it when QV_UPDATE_GOLDEN is set.
void ExpectGoldenFile(const std::string& text, const std::filesystem::path& golden);

// Compares text with the golden file name in the "golden" folder beside the sources of the test
// program (QV_TEST_DIR), first rewriting it when QV_UPDATE_GOLDEN is set.
inline void ExpectGolden(const std::string& text, const std::filesystem::path& name) {
    ExpectGoldenFile(text, std::filesystem::path(QV_TEST_DIR) / "golden" / name);
}
