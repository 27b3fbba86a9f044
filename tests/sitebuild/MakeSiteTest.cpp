#include "tests/sitebuild/BuildFixture.h"

#include "foundation/CFileChoice.h"
#include "foundation/ProgramIniSettings.h"
#include "foundation/SiteBuildRecord.h"
#include "platform/base/QVError.h"
#include "platform/process/FolderRemoval.h"
#include "sitebuild/CQVTerminalBuildHost.h"
#include "tmg/CTMGDB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(MakeSite, DeletesAndRecreatesTheOutputFolder) {
    BuildSite site;
    ASSERT_TRUE(site.Open()) << site.Out();
    fs::create_directories(site.Output() / "old");
    std::ofstream(site.Output() / "old" / "stale.htm") << "x";
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Out();
    EXPECT_TRUE(fs::is_directory(site.Output()));
    EXPECT_FALSE(fs::exists(site.Output() / "old"));
    // The exhibit folder of the site's settings is made afresh.
    EXPECT_TRUE(fs::is_directory(site.Output() / "exhibits"));
    EXPECT_EQ(site.Build().LogErrors(), 0);
    const std::string log = site.Log();
    EXPECT_TRUE(Contains(log, "Deleting output folder...<br>"));
    EXPECT_TRUE(Contains(log, "Creating output folder...<br>"));
    EXPECT_FALSE(Contains(log, "Emptying output folder"));
    EXPECT_TRUE(Contains(log, "Database version 009.005.000"));
    EXPECT_TRUE(Contains(log, "Chart pages=6"));
    EXPECT_TRUE(Contains(log, "No  errors."));
    // The project is closed and the per-build objects released after the build.
    EXPECT_EQ(site.Build().Database(), nullptr);
    EXPECT_FALSE(site.Build().BuildInProgress());
}

// The previous site is moved aside in one step and deleted by a process of its own while the
// new one is written: nothing of it stays, neither in the new site nor beside it, and a folder
// that an earlier build left half deleted, marked as such, goes as well; the user's folders
// of like names stay. A build that fails after the move leaves no old page in the new site
// either.
TEST(MakeSite, MovesThePreviousSiteAsideAndDeletesIt) {
    BuildSite site;
    ASSERT_TRUE(site.Open()) << site.Out();
    const std::string leftover = std::string("site-o") + FolderRemoval::AsideMark + "3";
    for (const std::string& folder :
         {std::string("site-o/old/deeper"), leftover + "/left", std::string("site-o.old3/left")})
        fs::create_directories(site.Folder() / folder);
    std::ofstream(site.Output() / "old" / "deeper" / "stale.htm") << "x";
    std::ofstream(site.Folder() / leftover / "left" / "a.htm") << "x";
    std::ofstream(site.Folder() / leftover / FolderRemoval::AsideMark) << "x";
    std::ofstream(site.Folder() / "site-o.old3" / "left" / "a.htm") << "x";
    // The build's own remover, with the deletion kept to wait for here.
    std::unique_ptr<FolderRemoval> removal;
    site.Build().Output().SetRemover([&removal](const fs::path& folder) {
        std::error_code error;
        removal = FolderRemoval::Start(folder, error);
        return error;
    });
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Out();
    ASSERT_TRUE(removal);
    EXPECT_TRUE(removal->Wait());
    EXPECT_FALSE(fs::exists(site.Output() / "old"));
    EXPECT_FALSE(fs::exists(removal->AsideFolder()));
    EXPECT_FALSE(fs::exists(site.Folder() / leftover));
    EXPECT_TRUE(fs::exists(site.Folder() / "site-o.old3" / "left" / "a.htm"));
    EXPECT_TRUE(Contains(site.Log(), "Deleting output folder...<br>"));

    std::ofstream(site.Output() / "stale.htm") << "x";
    site.Build().SetStep(BuildStep::ChartPages,
                         [](CQVBuild&) { throw QVError(-1, "no charts", "test"); });
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Failed);
    EXPECT_FALSE(fs::exists(site.Output() / "stale.htm"));
    ASSERT_TRUE(removal);
    EXPECT_TRUE(removal->Wait());
    EXPECT_FALSE(fs::exists(removal->AsideFolder()));
}

// A previous site that cannot be marked for deletion is left aside, and the log says where.
TEST(MakeSite, APreviousSiteLeftAsideIsNamedInTheLog) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    BuildSite site;
    ASSERT_TRUE(site.Open()) << site.Out();
    std::ofstream(site.Output() / "stale.htm") << "x";
    fs::permissions(site.Output(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Out();
    const fs::path aside = site.Folder() / (std::string("site-o") + FolderRemoval::AsideMark);
    EXPECT_TRUE(fs::exists(aside / "stale.htm"));
    fs::permissions(aside, fs::perms::owner_all);
    EXPECT_TRUE(Contains(site.Log(), "The previous site was moved to " + aside.string() +
                                         " and could not be marked for deletion; it is left "
                                         "there."))
        << site.Log();
}

// An output folder that is a link is removed as a link: what it points to is left alone.
TEST(MakeSite, RemovesALinkedOutputFolderAsALink) {
    BuildSite site;
    ASSERT_TRUE(site.Open()) << site.Out();
    fs::create_directories(site.Folder() / "elsewhere");
    std::ofstream(site.Folder() / "elsewhere" / "keep.htm") << "x";
    fs::remove_all(site.Output());
    fs::create_directory_symlink(site.Folder() / "elsewhere", site.Output());
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Out();
    EXPECT_TRUE(fs::exists(site.Folder() / "elsewhere" / "keep.htm"));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(site.Output())));
}

TEST(MakeSite, EmptiesTheOutputFolderWhenItCannotBeDeleted) {
    BuildSite site;
    ASSERT_TRUE(site.Open());
    fs::create_directories(site.Output() / "sub" / "deeper");
    std::ofstream(site.Output() / "sub" / "deeper" / "a.htm") << "x";
    std::ofstream(site.Output() / "b.css") << "x";
    site.Build().Output().SetRemover(
        [](const fs::path&) { return std::make_error_code(std::errc::device_or_resource_busy); });
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Out();
    EXPECT_FALSE(fs::exists(site.Output() / "sub"));
    EXPECT_FALSE(fs::exists(site.Output() / "b.css"));
    EXPECT_TRUE(fs::is_directory(site.Output() / "exhibits"));
    const std::string log = site.Log();
    EXPECT_TRUE(Contains(log, "Error deleting output folder; will remove contents instead. "
                              "(Error 75, "))
        << log;
    EXPECT_TRUE(Contains(log, "Emptying output folder...<br>"));
    EXPECT_FALSE(Contains(log, "Creating output folder"));
}

TEST(MakeSite, RefusesTheSameInputAndOutputFolder) {
    BuildSite site;
    ASSERT_TRUE(site.Open());
    site.Build().SetFolders(site.Folder() / "Same" / "", site.Folder() / "same" / "");
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Refused);
    ASSERT_FALSE(site.Messages().Answers().empty());
    EXPECT_EQ(site.Messages().Answers().back().text,
              "The input folder and output folder are the same. Please use different folders.");
    EXPECT_FALSE(fs::exists(site.Folder() / "site-log.htm"));
}

TEST(MakeSite, RefusesAMissingInputFolderSilently) {
    BuildSite site;
    ASSERT_TRUE(site.Open());
    fs::remove_all(site.Input());
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Refused);
    EXPECT_EQ(site.Messages().Answers().back().text,
              "Folder " + site.Input().string() +
                  "/ does not exist. Please use a valid directory.");
    EXPECT_FALSE(fs::exists(site.Folder() / "site-log.htm"));
}

// Builds that cannot reach the TMG data end with a clear message in the log and a failure.
struct ProjectCase {
    const char* name;
    std::string database;
    std::string dsid;
    const char* expected;

    // Names the case in test output.
    friend void PrintTo(const ProjectCase& c, std::ostream* os) { *os << c.name; }
};

class MakeSiteProject : public testing::TestWithParam<ProjectCase> {};

TEST_P(MakeSiteProject, EndsTheBuildWithAClearMessage) {
    const ProjectCase& c = GetParam();
    BuildSite site(c.database, c.dsid);
    ASSERT_TRUE(site.Open());
    fs::create_directories(site.Output());
    std::ofstream(site.Output() / "index.htm") << "the last site";
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Failed);
    // The project is opened before the output folder is deleted: the last site stays.
    EXPECT_EQ(ReadText(site.Output() / "index.htm"), "the last site");
    const std::string log = site.Log();
    EXPECT_TRUE(Contains(log, c.expected)) << log;
    EXPECT_GE(site.Build().LogErrors(), 1);
    EXPECT_TRUE(Contains(site.Host().Statuses.back(), CQVBuild::FatalText));
    EXPECT_TRUE(Contains(log, "</body></html>"));
    EXPECT_EQ(site.Build().Database(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MakeSiteProject,
    testing::Values(ProjectCase{"NoDatabase", "", "1", "No TMG project is set in "},
                    ProjectCase{"MissingProject", "gone\\nothing__.pjc", "1",
                                "TMG project 'gone\\nothing__.pjc' not found."},
                    ProjectCase{"MissingDataSet", "proj\\family__.pjc", "99",
                                "Data set 99 does not exist in the TMG project "}),
    [](const testing::TestParamInfo<ProjectCase>& info) { return info.param.name; });

TEST(MakeSite, ExplainsThatTmgHoldsTheDataOpen) {
    BuildSite site;
    ASSERT_TRUE(site.Open());
    int fd = ::open(site.ProjectTable("family_$.dbf").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Failed);
    ::close(fd);
    EXPECT_TRUE(Contains(site.Log(), "This application can not access TMG data when TMG has the "
                                     "database open."))
        << site.Log();
}

// A stop the user asked for was reported as "Error 1 from User Generated" and then as a fatal
// error: it is a stop, said as one, and no error.
TEST(MakeSite, EscapeStopsTheBuildAtTheNextPage) {
    BuildSite site;
    ASSERT_TRUE(site.Open());
    int chartsWritten = 0;
    site.Build().SetStep(BuildStep::ChartPages, [&](CQVBuild&) { ++chartsWritten; });
    site.Build().SetStep(BuildStep::StyleSheets, [&](CQVBuild& build) { build.RequestStop(); });
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Failed);
    EXPECT_EQ(chartsWritten, 0);
    const std::string log = site.Log();
    EXPECT_TRUE(Contains(log, CQVBuild::StoppedText)) << log;
    EXPECT_FALSE(Contains(log, "User Generated")) << log;
    EXPECT_TRUE(Contains(log, "Error Summary:</strong> No  errors.")) << log;
    EXPECT_EQ(site.Host().Statuses.back(), CQVBuild::StoppedText);
    EXPECT_EQ(site.Build().Database(), nullptr);
    EXPECT_FALSE(site.Build().StopRequested());
}

// A build without person pages (Make Site with Shift) ended "Done. No errors." as a complete
// one does, and the next publish took the live site's page folders away: the build records
// whether it wrote the whole site, and a stopped build never counts as complete.
TEST(MakeSite, RecordsWhetherItBuiltTheWholeSite) {
    BuildSite site;
    ASSERT_TRUE(site.Open());
    const fs::path record = SiteBuildRecord::PathFor(site.Sdf().string());
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Out();
    EXPECT_TRUE(SiteBuildRecord::Read(record, site.Output()).Complete);

    ASSERT_EQ(site.Build().MakeSite(true, false), CQVBuild::Outcome::Completed);
    SiteBuildRecord::State state = SiteBuildRecord::Read(record, site.Output());
    EXPECT_FALSE(state.Complete);
    EXPECT_EQ(state.Reason, "the person pages were left out");

    site.Build().SetStep(BuildStep::CustomPages, [](CQVBuild& build) { build.RequestStop(); });
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Failed);
    state = SiteBuildRecord::Read(record, site.Output());
    EXPECT_FALSE(state.Complete);
    EXPECT_EQ(state.Reason, "the last build was stopped or failed");
}

// The window's ID switch (Ctrl+Shift+I) was read by nothing, so "ID #" never showed.
TEST(MakeSite, TheIdSwitchNamesEachPersonAndSourceInTheStatusLine) {
    for (bool on : {false, true}) {
        BuildSite site;
        site.Host().IDs = on;
        ASSERT_TRUE(site.Open()) << site.Out();
        ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Out();
        const auto& statuses = site.Host().Statuses;
        auto shown = [&statuses](const char* start) {
            return std::any_of(statuses.begin(), statuses.end(), [start](const std::string& text) {
                return text.starts_with(start);
            });
        };
        EXPECT_EQ(shown("ID #"), on);
        EXPECT_EQ(shown("Source #"), on);
    }
}

// A step that fails ends the build, and the log says which step it was.
TEST(MakeSite, AFailingStepIsNamedInTheLog) {
    BuildSite site;
    ASSERT_TRUE(site.Open());
    site.Build().SetStep(BuildStep::ChartPages,
                         [](CQVBuild&) { throw QVError(-1, "The chart broke.", "[CChart.Draw]"); });
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Failed);
    const std::string log = site.Log();
    EXPECT_TRUE(Contains(log, "The chart broke.")) << log;
    EXPECT_TRUE(Contains(log, "[Make Site.Chart pages] [CChart.Draw]")) << log;
}

TEST(MakeSite, ErrorLimitIsLoggedOnce) {
    BuildSite site;
    ASSERT_TRUE(site.Open());
    int exceeded = 0;
    site.Build().SetStep(BuildStep::CustomPages, [&](CQVBuild& build) {
        for (int i = 0; i < 103; ++i) {
            build.SubComponent_Error(2, "page error");
            exceeded += build.ErrorLimitExceeded() ? 1 : 0;
        }
    });
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed);
    EXPECT_EQ(exceeded, 3); // after the 101st, 102nd and 103rd error
    const std::string log = site.Log();
    EXPECT_EQ(log.find(CQVBuild::ErrorLimitText), log.rfind(CQVBuild::ErrorLimitText));
    // The limit is itself an error of the log, right after the 101st page error.
    EXPECT_TRUE(Contains(log, "<strong id=\"e101\">Error</strong> Error limit exceeded.")) << log;
    EXPECT_EQ(site.Build().LogErrors(), 104);
}

TEST(MakeSite, InterruptInATerminalBuildStopsLikeEscape) {
    BuildSite site;
    std::ostringstream terminal;
    CQVTerminalBuildHost host(terminal);
    ASSERT_TRUE(site.Open(&host));
    int chartsWritten = 0;
    site.Build().SetStep(BuildStep::ChartPages, [&](CQVBuild&) { ++chartsWritten; });
    site.Build().SetStep(BuildStep::StyleSheets, [](CQVBuild&) { std::raise(SIGINT); });
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Failed);
    EXPECT_EQ(chartsWritten, 0);
    EXPECT_NE(terminal.str().find("Make Site interrupted."), std::string::npos);
    EXPECT_NE(terminal.str().find("Opening database..."), std::string::npos);
    const std::string log = site.Log();
    EXPECT_TRUE(Contains(log, CQVBuild::StoppedText)) << log;
    EXPECT_TRUE(Contains(log, "</body></html>"));
}

// Regression: SIGTERM (a kill, a service manager) and SIGHUP (a closed terminal) ended an
// unattended build at once, leaving ".part" files in the site and the log without its end.
// They stop the build at its next page, as Ctrl-C does.
TEST(MakeSite, TerminateAndHangUpStopATerminalBuildLikeInterrupt) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        // Whatever the test runner did with the signal: as a terminal leaves it.
        const auto runnersAction = std::signal(signal, SIG_DFL);
        BuildSite site;
        std::ostringstream terminal;
        std::optional<CQVTerminalBuildHost> host(std::in_place, terminal);
        ASSERT_TRUE(site.Open(&*host));
        site.Build().SetStep(BuildStep::StyleSheets, [signal](CQVBuild&) { std::raise(signal); });
        EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Failed) << signal;
        EXPECT_NE(terminal.str().find("Make Site interrupted."), std::string::npos) << signal;
        EXPECT_TRUE(Contains(site.Log(), "</body></html>")) << signal;
        for (const auto& entry : fs::recursive_directory_iterator(site.Output()))
            EXPECT_NE(entry.path().extension(), ".part") << entry.path();
        host.reset();
        std::signal(signal, runnersAction);
    }
}

// The credit line's names are linked only where quorvel.ini gives an address; the user data
// folder's copy decides key by key, so an empty key there takes the link away again.
TEST(BuildEnvironment, CreditAddressesComeFromQuorvelIni) {
    // The scratch files hold credits alone, so only they are read.
    const auto readCredits = [](CQVBuild::Environment& environment) {
        CFileChoice file =
            CFileChoice::ProgramIni(environment.ProgramFolder.string(), environment.UserDataFolder);
        ProgramIniSettings ini;
        ini.Credit_Load(file);
        environment.TakeProgramIni(ini);
    };
    CQVBuild::Environment shipped;
    shipped.ProgramFolder = fs::path(QV_SOURCE_DIR) / "data";
    shipped.ReadProgramIni();
    EXPECT_EQ(shipped.CreditAuthorURL, "");
    EXPECT_EQ(shipped.CreditProductURL, "");

    ScratchFolder scratch;
    scratch.Write("program/quorvel.ini", "[Credit]\r\nAuthorURL=https://example.org/\r\n"
                                         "ProductURL=https://example.org/qv/\r\n");
    scratch.Write("user/quorvel.ini", "[Credit]\r\nProductURL=\r\n");
    CQVBuild::Environment environment;
    environment.ProgramFolder = scratch.Path() / "program";
    readCredits(environment);
    EXPECT_EQ(environment.CreditAuthorURL, "https://example.org/");
    EXPECT_EQ(environment.CreditProductURL, "https://example.org/qv/");
    environment.UserDataFolder = (scratch.Path() / "user").string() + "/";
    readCredits(environment);
    EXPECT_EQ(environment.CreditAuthorURL, "https://example.org/");
    EXPECT_EQ(environment.CreditProductURL, "");
}

// Every build deletes its output folder: one that is, holds or lies inside the TMG project
// folder or the input folder is refused before anything is deleted.
struct OverlapCase {
    const char* name;
    std::string database;
    // Arranges the folders (the site file is open).
    std::function<void(BuildSite&)> arrange;
    const char* expected;

    // Names the case in test output.
    friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }
};

class MakeSiteOverlap : public testing::TestWithParam<OverlapCase> {};

TEST_P(MakeSiteOverlap, RefusesAnOutputFolderThatWouldTakeTheProjectOrTheInput) {
    const OverlapCase& c = GetParam();
    BuildSite site(c.database);
    if (c.database.starts_with("site-o")) {
        fs::create_directories(site.Output());
        fs::rename(site.Folder() / "proj", site.Output() / "proj");
    }
    ASSERT_TRUE(site.Open()) << site.Out();
    c.arrange(site);
    std::ofstream(site.Input() / "kept.htm") << "input";
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Failed);
    const std::string log = site.Log();
    EXPECT_TRUE(Contains(log, c.expected)) << log;
    EXPECT_TRUE(Contains(log, "Every build deletes the output folder first")) << log;
    EXPECT_TRUE(Contains(site.Out(), c.expected)) << site.Out();
    EXPECT_TRUE(Contains(site.Host().Statuses.back(), CQVBuild::FatalText));
    EXPECT_FALSE(Contains(log, "Deleting output folder"));
    const fs::path project =
        c.database.starts_with("site-o") ? site.Output() / "proj" : site.Folder() / "proj";
    EXPECT_TRUE(fs::exists(project / "family_$.dbf"));
    EXPECT_EQ(ReadText(site.Input() / "kept.htm"), "input");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MakeSiteOverlap,
    testing::Values(OverlapCase{"ProjectInside", "site-o\\proj\\family__.pjc", [](BuildSite&) {},
                                "holds the TMG project folder"},
                    OverlapCase{"IsTheProject", "proj\\family__.pjc",
                                [](BuildSite& site) {
                                    fs::remove_all(site.Output());
                                    fs::create_directory_symlink(site.Folder() / "proj",
                                                                 site.Output());
                                },
                                "is the TMG project folder"},
                    OverlapCase{"InsideTheProject", "proj\\family__.pjc",
                                [](BuildSite& site) {
                                    fs::remove_all(site.Output());
                                    fs::create_directories(site.Folder() / "proj" / "site");
                                    fs::create_directory_symlink(site.Folder() / "proj" / "site",
                                                                 site.Output());
                                },
                                "lies inside the TMG project folder"},
                    OverlapCase{"InputInside", "proj\\family__.pjc",
                                [](BuildSite& site) {
                                    fs::remove_all(site.Input());
                                    fs::create_directories(site.Output() / "in");
                                    fs::create_directory_symlink(site.Output() / "in",
                                                                 site.Input());
                                },
                                "holds the input folder"},
                    OverlapCase{"InsideTheInput", "proj\\family__.pjc",
                                [](BuildSite& site) {
                                    fs::remove_all(site.Output());
                                    fs::create_directories(site.Input() / "out");
                                    fs::create_directory_symlink(site.Input() / "out",
                                                                 site.Output());
                                },
                                "lies inside the input folder"}),
    [](const testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

// Files that page scripts include and may not read, or cannot find, are named in the log.
TEST(MakeSite, RefusedIncludesAreLogged) {
    BuildSite site;
    ASSERT_TRUE(site.Open());
    site.Build().SetStep(BuildStep::CustomPages, [](CQVBuild& build) {
        EXPECT_EQ(build.Site().Include("../site.sdf"), "");
        EXPECT_EQ(build.Site().Include("missing.htm"), "");
    });
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed);
    const std::string log = site.Log();
    EXPECT_TRUE(Contains(log, "Include file outside the input folder: ../site.sdf")) << log;
    EXPECT_TRUE(Contains(log, "Include file not found: missing.htm")) << log;
}

// A page name the output folder cannot take ends the build with the name and the reason.
TEST(MakeSite, APageNameThatCannotBeWrittenIsNamedWithTheReason) {
    struct Case {
        std::string url, expected;
    };
    const std::string longName(300, 'a');
    const Case cases[] = {
        {longName, "Refused to write " + longName +
                       ".htm into the output folder: a name in it is longer than 250 bytes"},
        {"../escape/page", "Refused to write outside the output folder: ../escape/page.htm"},
    };
    for (const Case& c : cases) {
        BuildSite site;
        site.EditSdf({{"<url>search</url>", "<url>" + c.url + "</url>"}});
        ASSERT_TRUE(site.Open());
        // The page is left out with an error; the rest of the site is built.
        EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << c.url;
        EXPECT_EQ(site.Build().LogErrors(), 1) << c.url;
        EXPECT_TRUE(Contains(site.Log(), c.expected)) << site.Log();
        EXPECT_TRUE(fs::exists(site.Output() / "idlookup.htm"));
        EXPECT_FALSE(fs::exists(site.Folder() / "escape"));
    }
}

// The window's progress bar and the terminal's progress line know a step by its name among
// StepNames. A mobile-media site's AutoRun files ran under a name that list lacked, so they
// were shown as part of whatever came before. Every step a build runs is now a known step, in
// the order the list gives.
TEST(MakeSite, EveryStepThatRunsIsAKnownStepInOrder) {
    struct StepHost : RecordingBuildHost {
        void Step_End(const std::string& step) override { Ended.push_back(step); }
        std::vector<std::string> Ended;
    } host;
    BuildSite site;
    site.EditSdf({{Setting("Mobile Media", "0"), Setting("Mobile Media", "1")}});
    ASSERT_TRUE(site.Open(&host)) << site.Out();
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Out();
    const std::vector<std::string>& names = CQVBuild::StepNames();
    ASSERT_FALSE(host.Ended.empty());
    EXPECT_EQ(host.Ended.front(), "AutoRun files");
    auto known = names.begin();
    for (const std::string& step : host.Ended) {
        known = std::find(known, names.end(), step);
        EXPECT_NE(known, names.end()) << step << " is unknown or out of order";
    }
}

// The sample site file draws an ancestor reached on two lines once in each pedigree chart:
// Olof's parents are cousins, so Adam and Eva are his great-grandparents twice over. A tree
// with much pedigree collapse otherwise gets charts of many megabytes.
TEST(MakeSite, SamplePedigreeChartsDrawAnAncestorMetAgainOnce) {
    BuildSite site("proj\\pedigree__.pjc", "1",
                   ReadText(fs::path(QV_SOURCE_DIR) / "tests" / "fixtures" / "pedigree.tmgdesc"));
    for (int chart = 0; chart < 3; ++chart)
        site.EditSdf({{"<subjectid>14</subjectid>", "<subjectid>7</subjectid>"}});
    ASSERT_TRUE(site.Open()) << site.Out();
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Out();
    // The compressed and the wide pedigree (the project records parents in the person table
    // only, which the indented chart does not read).
    for (const char* chart : {"ui07.htm", "ui19.htm"})
        EXPECT_TRUE(Contains(ReadText(site.Output() / chart), "cbp cdb")) << chart;
}
