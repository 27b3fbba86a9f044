#include "tests/sitebuild/BuildFixture.h"

#include "foundation/CGroupFile.h"
#include "foundation/CLogHTML.h"
#include "pages/CQVCustomPages.h"
#include "platform/base/QVError.h"
#include "platform/base/WireReader.h"
#include "platform/base/WireWriter.h"
#include "platform/process/ForkedChild.h"
#include "sitebuild/CQVBuildWorkers.h"
#include "sitebuild/CQVPageWorkers.h"
#include "sitebuild/CQVPersonPagesParallel.h"
#include "sitebuild/CQVStepParts.h"
#include "sitedef/XmlDoc.h"
#include "tests/media/TestImages.h"
#include "tools/tmgfixture/TMGFixture.h"
#include "tools/tmgfixture/TMGGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every file below folder with its bytes, by its path in the folder.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = ReadText(entry.path());
    return files;
}

// The log's counters and errors: its lines less their times.
std::string LogFacts(const std::string& log) {
    std::string facts;
    for (const char* fact :
         {"People=", "People pages=", "Index entries=", "Index pages=", "Exhibit files copied=",
          "Exhibit pages=", "Sources=", "Source pages=", " errors."}) {
        const std::size_t at = log.find(fact);
        facts +=
            at == std::string::npos ? std::string("-") : log.substr(at, log.find('<', at) - at);
        facts += "\n";
    }
    return facts;
}

constexpr const char* TimeLines[] = {"Started at ", "Finished at ", "Elapsed Time="};

// The log's lines in their order, less their times: the lines' time stamps, the start, the
// end and the elapsed time.
std::string LogLines(std::string log) {
    for (std::size_t at = log.find("<small>"); at != std::string::npos;
         at = log.find("<small>", at))
        log.erase(at, log.find("</small>", at) + 8 - at);
    std::string lines;
    std::size_t from = 0;
    for (std::size_t end = log.find('\n'); end != std::string::npos;
         from = end + 1, end = log.find('\n', from)) {
        const std::string line = log.substr(from, end - from);
        if (std::none_of(std::begin(TimeLines), std::end(TimeLines), [&line](const char* time) {
                return line.find(time) != std::string::npos;
            }))
            lines += line + "\n";
    }
    return lines;
}

struct Built {
    CQVBuild::Outcome outcome = CQVBuild::Outcome::NotStarted;
    std::map<std::string, std::string> files;
    std::string facts;
    std::string log;
    int32_t pages = 0;
    int32_t workerPages = 0;
    int32_t workerExhibitPages = 0;
};

// Builds the site with jobs processes (chunks of one page, so that every page boundary is a
// chunk boundary) at a fixed time; what it wrote.
Built BuildWith(BuildSite& site, int32_t jobs,
                const std::function<void(CQVBuild&)>& prepare = nullptr) {
    EXPECT_TRUE(site.Open()) << site.Out();
    site.Build().Workers().SetJobs(jobs, 1);
    if (prepare)
        prepare(site.Build());
    site.Build().SetLocalClock([] {
        std::tm time{};
        time.tm_year = 124;
        time.tm_mon = 2;
        time.tm_mday = 9;
        time.tm_hour = 10;
        return time;
    });
    const CQVBuild::Outcome outcome = site.Build().MakeSite(true, true);
    return {outcome,
            Files(site.Output()),
            LogFacts(site.Log()),
            LogLines(site.Log()),
            site.Build().PeoplePages,
            site.Build().Workers().WorkerPages,
            site.Build().Workers().WorkerExhibitPages};
}

// What all cores wrote, once it is known to be what one core writes.
Built ExpectSameSite(BuildSite& site, const std::string& name,
                     const std::function<void(CQVBuild&)>& prepare = nullptr,
                     CQVBuild::Outcome outcome = CQVBuild::Outcome::Completed) {
    const Built one = BuildWith(site, 1, prepare);
    EXPECT_EQ(one.outcome, outcome) << name << site.Out();
    const Built all = BuildWith(site, 3, prepare);
    EXPECT_EQ(all.outcome, outcome) << name << site.Out();
    EXPECT_EQ(all.facts, one.facts) << name;
    EXPECT_EQ(all.log, one.log) << name;
    EXPECT_EQ(one.workerPages, 0) << name;
    // The workers wrote pages (not all fell back to the build's own process).
    if (one.pages > 2) {
        EXPECT_GT(all.workerPages, 0) << name;
    }
    // A failed build leaves behind what the steps beside the failed one wrote.
    if (outcome != CQVBuild::Outcome::Completed)
        return all;
    EXPECT_EQ(all.files.size(), one.files.size()) << name;
    for (const auto& [path, bytes] : one.files) {
        auto other = all.files.find(path);
        if (other == all.files.end())
            ADD_FAILURE() << name << ": " << path << " missing";
        else
            EXPECT_EQ(other->second, bytes) << name << ": " << path;
    }
    return all;
}

// The sample's generated family where most people show exhibits: a portrait of their own, a
// linked picture with a page of its own, pictures shared by several people, two files of one
// name from different folders, and files that are missing.
TMGFixture::Project ExhibitFamily() {
    TMGFixture::Project project = TMGFixture::ReadDescription(
        (fs::path(QV_SOURCE_DIR) / "examples" / "sample.tmgdesc").string());
    const int people = 36;
    project.GeneratePeople = 0;
    TMGGenerator::GeneratePeople(project, people, project.GenerateSeed);
    TMGFixture::Table& exhibits = project.Tables["I"];
    exhibits.Columns.push_back("DESCRIPT");
    for (auto& row : exhibits.Rows)
        row.Values.push_back("");
    int id = static_cast<int>(exhibits.Rows.size());
    auto add = [&](int person, const std::string& primary, const std::string& file,
                   const std::string& description) {
        const std::string n = std::to_string(person);
        exhibits.Rows.push_back({false,
                                 {std::to_string(++id), "Exhibit " + std::to_string(id), "_", n, n,
                                  primary, file, "2", "Picture of " + n, "1", description}});
    };
    for (const std::string folder : {"a", "b"})
        project.Pictures.push_back({"Pictures\\" + folder + "\\farm.jpg", 320, 200});
    for (int person = 1; person <= people; ++person) {
        if (person % 6 == 0)
            continue;
        const std::string n = std::to_string(person);
        const std::string own = "Pictures\\own" + n + ".jpg";
        project.Pictures.push_back({own, 300 + person, 400});
        add(person, "T", own, "");
        add(person, "F", own, "Linked [:QV-LINK:]");
        if (person % 3 == 0)
            add(person, "F", person % 9 == 0 ? "Pictures\\b\\farm.jpg" : "Pictures\\a\\farm.jpg",
                "The farm");
        if (person % 5 == 0)
            add(person, "F", "Pictures\\gone" + n + ".jpg", "Lost [:QV-LINK:]");
    }
    return project;
}

std::string Database(const TMGFixture::Project& project) {
    return "proj\\" + project.Name + "__.pjc";
}

// All cores and one core write the same bytes: the pages, the search data, the indexes, the
// source and exhibit pages and galleries, and the log's counters, for every fixture project
// that is a project of its own (the others lie over the family's), the sample project and the
// exhibit family, under the sample site file with one person a page (every page boundary is a
// chunk boundary and a chance for the processes to disagree). Each project is a test of its
// own, so that their builds run side by side.
class AllCores : public ::testing::TestWithParam<std::string> {
protected:
    TMGFixture::Project Project() const {
        if (GetParam() == "exhibits")
            return ExhibitFamily();
        const fs::path description =
            GetParam() == "sample"
                ? fs::path(QV_SOURCE_DIR) / "examples" / "sample.tmgdesc"
                : fs::path(QV_SOURCE_DIR) / "tests" / "fixtures" / (GetParam() + ".tmgdesc");
        return TMGFixture::ReadDescription(description.string());
    }
};

// Beside the sample's place index, charts, calendar (whose events are written in parts) and
// exhibit gallery: a list of people and a custom index's link on a page of their own (a page
// written beside the steps after it), an image gallery on the Home page (a page written in its
// turn), and two more chart pages, a paged pedigree (pages of one chart) and a chart whose
// text runs a script (the chart pages are then written in their turn).
void AddCustomPageItems(const BuildSite& site) {
    fs::create_directories(site.Input() / "photos");
    TestImages::Png(site.Input() / "photos/barn.png", 120, 90);
    TestImages::Png(site.Input() / "photos/field.png", 90, 120);
    const std::string calendarPage = "<item t=\"SubPage\" id=\"ui31\">";
    const std::string timeline = "<item t=\"Chart\" st=\"Timeline\" id=\"ui30\">";
    site.EditSdf(
        {{Setting("People per Page", "10"), Setting("People per Page", "1")},
         {calendarPage,
          "<item t=\"SubPage\" id=\"ui95\"><title>Everybody</title><url>everybody</url>"
          "<enabled>1</enabled>"
          "<item t=\"LoP\" id=\"ui90\"><title>Everybody</title><enabled>1</enabled><subitems>"
          "<lop-item t=\"person-field\"><title>Name</title></lop-item><lop-item t=\"events\">"
          "<title>Events</title></lop-item></subitems></item>"
          "<item t=\"Custom Index\" st=\"2\" id=\"ui91\"><title>Events of the founder</title>"
          "<url>founder</url><enabled>1</enabled><subjectid>1</subjectid></item></item>" +
              calendarPage},
         {HomeEnd,
          "<page-set>Main Page</page-set><item t=\"Image Gallery\" id=\"ui92\"><enabled>1"
          "</enabled><title>Photos</title><show-title>1</show-title><ps>0</ps><folder>photos"
          "</folder><thumb-option>Thumbnail link to page</thumb-option><show-caption>1"
          "</show-caption><box-width>110</box-width><box-height>150</box-height><thumb-width>"
          "100</thumb-width><thumb-height>100</thumb-height></item></item>"},
         {timeline,
          "<item t=\"Chart\" st=\"Pedigree (Paged)\" id=\"ui93\"><title>Ancestors, paged"
          "</title><url>paged</url><enabled>1</enabled><subjectid>14</subjectid><generations>"
          "9</generations><box-width>160</box-width><box-height>40</box-height></item>" +
              timeline}});
}

// The chart pages of a site whose chart text runs a script are written in their turn, the
// chart table filled as they are.
void AddScriptedChart(const BuildSite& site) {
    const std::string timeline = "<item t=\"Chart\" st=\"Timeline\" id=\"ui30\">";
    site.EditSdf(
        {{timeline, "<item t=\"Chart\" st=\"Indented Pedigree\" id=\"ui94\"><title>Scripted"
                    "</title><url>scripted</url><enabled>1</enabled><subjectid>14</subjectid>"
                    "<contents>&lt;%= \"Drawn by a script\" %&gt;</contents></item>" +
                        timeline}});
}

TEST_P(AllCores, WriteTheBytesOfOneCore) {
    const TMGFixture::Project project = Project();
    BuildSite site(project, Database(project));
    AddCustomPageItems(site);
    if (GetParam() == "relations")
        AddScriptedChart(site);
    const Built all = ExpectSameSite(site, GetParam());
    if (GetParam() == "exhibits") {
        // Most people show exhibits: the workers copy their files, make their thumbnails and
        // write their pages, not the parent.
        EXPECT_GT(all.workerPages, all.pages / 2);
        EXPECT_GT(all.workerExhibitPages, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(ParallelBuild, AllCores,
                         ::testing::Values("family", "names", "narrative", "pedigree", "privacy",
                                           "relations", "dna", "sample", "exhibits"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// A step after the person pages that runs beside the steps between (here the name indexes'
// writer, replaced) does so in a process of its own when several processes write the person
// pages, and in the build's own process otherwise; what it logs and counts comes back in its
// place, and an error that ends it ends the build at its turn, after the steps before it, with
// the log of one core.
TEST(ParallelBuild, AStepBesideHandsBackItsLogCountsAndError) {
    const TMGFixture::Project project = TMGFixture::ReadDescription(
        (fs::path(QV_SOURCE_DIR) / "examples" / "sample.tmgdesc").string());
    BuildSite site(project, Database(project));
    site.EditSdf({{Setting("People per Page", "10"), Setting("People per Page", "1")}});
    for (const bool fails : {false, true}) {
        const std::string name = fails ? "failing index" : "index";
        auto prepare = [&site, fails](CQVBuild& build) {
            build.SetStep(BuildStep::NameIndexes, [&site, fails](CQVBuild& b) {
                b.LogLine("First index line");
                b.SubComponent_Error(2, "An index error");
                b.SubComponent_Error(1, "An index warning");
                b.CountPages(IBuildContext::IndexPages, 7);
                site.Write("process" + std::to_string(b.Workers().PersonPageWorkers > 0),
                           std::to_string(getpid()));
                if (fails)
                    throw QVError(-1, "The index failed", "IndexTest");
                b.LogLine("Last index line");
            });
        };
        const Built all = ExpectSameSite(
            site, name, prepare, fails ? CQVBuild::Outcome::Failed : CQVBuild::Outcome::Completed);
        EXPECT_EQ(ReadText(site.Folder() / "process0"), std::to_string(getpid())) << name;
        EXPECT_NE(ReadText(site.Folder() / "process1"), std::to_string(getpid())) << name;
        const std::size_t sources = all.log.find("Source pages=");
        const std::size_t error = all.log.find("An index error");
        ASSERT_NE(error, std::string::npos) << name;
        EXPECT_LT(sources, error) << name;
        EXPECT_LT(error, all.log.find("An index warning")) << name;
        if (fails) {
            EXPECT_LT(error, all.log.find("The index failed")) << name;
            EXPECT_EQ(all.log.find("Last index line"), std::string::npos) << name;
        } else {
            EXPECT_LT(error, all.log.find("Index pages=7")) << name;
            EXPECT_LT(all.log.find("Index pages=7"), all.log.find("Creating GENDEX.txt")) << name;
        }
    }
}

// A step before the person pages hands the writing of its pages to a process of its own when
// several processes build the site (here the custom pages' writer, replaced), and the build
// goes on with the steps after it: what the writer logs and counts, an error that ends it and
// errors that reach the error limit come back in its place, before the person pages count the
// log's errors, with the log and the files of one core.
TEST(ParallelBuild, AStepBeforeThePersonPagesWritesBesideWithTheLogOfOneCore) {
    const TMGFixture::Project project = TMGFixture::ReadDescription(
        (fs::path(QV_SOURCE_DIR) / "examples" / "sample.tmgdesc").string());
    BuildSite site(project, Database(project));
    site.EditSdf({{Setting("People per Page", "10"), Setting("People per Page", "1")}});
    struct Case {
        std::string name;
        int errors;
        bool fails;
    };
    for (const Case& c : {Case{"logs", 2, false}, Case{"fails", 1, true},
                          Case{"reaches the error limit", CQVBuild::ErrorLimit + 1, false}}) {
        auto prepare = [&site, c](CQVBuild& build) {
            build.SetStep(BuildStep::CustomPages, [&site, c](CQVBuild& b) {
                b.LogLine("Page data made");
                b.Workers().WriteBeside([&site, c, &b](IBuildContext& w) {
                    w.LogLine("First page");
                    for (int error = 0; error < c.errors; ++error)
                        w.SubComponent_Error(2, "A page error");
                    w.CountPages(IBuildContext::CustomPages, 7);
                    site.Write("process" + std::to_string(b.Workers().Jobs() > 1),
                               std::to_string(getpid()));
                    if (c.fails)
                        throw QVError(-1, "The pages failed", "PagesTest");
                    w.LogLine("Last page");
                });
            });
        };
        const Built all =
            ExpectSameSite(site, c.name, prepare,
                           c.fails ? CQVBuild::Outcome::Failed : CQVBuild::Outcome::Completed);
        EXPECT_EQ(ReadText(site.Folder() / "process0"), std::to_string(getpid())) << c.name;
        EXPECT_NE(ReadText(site.Folder() / "process1"), std::to_string(getpid())) << c.name;
        const std::size_t error = all.log.find("A page error");
        ASSERT_NE(error, std::string::npos) << c.name;
        EXPECT_LT(all.log.find("Page data made"), error) << c.name;
        if (c.fails) {
            EXPECT_LT(error, all.log.find("The pages failed")) << c.name;
            EXPECT_EQ(all.log.find("HTML/CSS files copied="), std::string::npos) << c.name;
            continue;
        }
        EXPECT_LT(all.log.find("Last page"), all.log.find("Custom Pages=7")) << c.name;
        EXPECT_LT(all.log.find("Custom Pages=7"), all.log.find("HTML/CSS files copied=")) << c.name;
        EXPECT_EQ(all.log.find(CQVBuild::ErrorLimitText) != std::string::npos,
                  c.errors > CQVBuild::ErrorLimit)
            << c.name;
    }
}

// An input file replaces the page of its name that a step before the input folder copy wrote,
// also when that page is written beside the steps after it and comes late (here the custom
// pages' writer, replaced): the copy takes the writers beside in before its first file.
TEST(ParallelBuild, AnInputFileReplacesAPageWrittenBeside) {
    const TMGFixture::Project project = TMGFixture::ReadDescription(
        (fs::path(QV_SOURCE_DIR) / "examples" / "sample.tmgdesc").string());
    BuildSite site(project, Database(project));
    site.EditSdf({{Setting("People per Page", "10"), Setting("People per Page", "1")}});
    site.Write("site-i/late.htm", "the author's own");
    auto prepare = [](CQVBuild& build) {
        build.SetStep(BuildStep::CustomPages, [](CQVBuild& b) {
            b.Workers().WriteBeside([](IBuildContext& w) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                CGroupFile(w.OutputFolder()).FileOut("late.htm", "made by the build");
            });
        });
    };
    const Built all = ExpectSameSite(site, "late page", prepare);
    EXPECT_EQ(all.files.at("late.htm"), "the author's own");
}

// A writer beside that also makes what later steps read: with several processes, what it
// keeps is made in the build's own process too, where its log lines and counts are left out;
// the log and the counts are those of one core.
TEST(ParallelBuild, WhatAWriterBesideKeepsIsMadeHereWithoutItsLog) {
    const TMGFixture::Project project = TMGFixture::ReadDescription(
        (fs::path(QV_SOURCE_DIR) / "examples" / "sample.tmgdesc").string());
    BuildSite site(project, Database(project));
    site.EditSdf({{Setting("People per Page", "10"), Setting("People per Page", "1")}});
    auto prepare = [&site](CQVBuild& build) {
        build.SetStep(BuildStep::ChartPages, [&site](CQVBuild& b) {
            auto draw = [&site, &b](IBuildContext& w, const std::string& who) {
                w.LogLine("Chart drawn");
                w.SubComponent_Error(2, "A chart error");
                w.CountPages(IBuildContext::ChartPages, 3);
                site.Write(who + std::to_string(b.Workers().Jobs() > 1), std::to_string(getpid()));
            };
            b.Workers().WriteBeside([draw](IBuildContext& w) { draw(w, "writer"); },
                                    [draw, &b] { draw(b, "kept"); });
        });
    };
    const Built all = ExpectSameSite(site, "kept", prepare);
    EXPECT_EQ(ReadText(site.Folder() / "writer0"), std::to_string(getpid()));
    EXPECT_FALSE(fs::exists(site.Folder() / "kept0"));
    EXPECT_EQ(ReadText(site.Folder() / "kept1"), std::to_string(getpid()));
    EXPECT_NE(ReadText(site.Folder() / "writer1"), std::to_string(getpid()));
    const std::size_t drawn = all.log.find("Chart drawn");
    ASSERT_NE(drawn, std::string::npos);
    EXPECT_EQ(all.log.find("Chart drawn", drawn + 1), std::string::npos);
    EXPECT_NE(all.log.find("Chart pages=3"), std::string::npos);
}

// A custom page is written beside the steps after it only when writing it changes nothing
// they read: lists, texts and links do not; galleries, pictures, charts, maps and index
// contents do, and so may page script in any of its texts. A page with a calendar is written
// here, where the calendar's events are written in parts across the workers.
TEST(ParallelBuild, OnlyPagesThatWriteNothingElseAreWrittenBeside) {
    const std::string lop = "<item t=\"LoP\" id=\"ui2\"><enabled>1</enabled></item>";
    const std::string calendar = "<item t=\"Calendar\" id=\"ui3\"><enabled>1</enabled></item>";
    const std::string indexLink =
        "<item t=\"Custom Index\" st=\"2\" id=\"ui4\"><enabled>1</enabled></item>";
    const std::pair<std::string, bool> cases[] = {
        {lop + indexLink, true},
        // A calendar writes its events in parts across the workers, here.
        {lop + calendar + indexLink, false},
        {"<contents>Welcome</contents><item t=\"Text\" id=\"ui5\"><enabled>1</enabled><text>Hi"
         "</text></item>",
         true},
        {lop + "<item t=\"Image Gallery\" id=\"ui6\"><enabled>0</enabled></item>", true},
        {lop + "<item t=\"Image Gallery\" id=\"ui6\"><enabled>1</enabled></item>", false},
        {"<item t=\"Picture\" id=\"ui7\"><enabled>1</enabled></item>", false},
        {"<item t=\"Chart\" st=\"Descendant\" id=\"ui8\"><enabled>1</enabled></item>", false},
        {"<item t=\"Map\" id=\"ui9\"><enabled>1</enabled></item>", false},
        {"<item t=\"Custom Index\" st=\"2\" id=\"ui4\"><enabled>1</enabled><item-class>Free "
         "HTML</item-class></item>",
         false},
        {"<contents>&lt;%= Site.Title %&gt;</contents>" + lop, false},
        {"<item t=\"Text\" id=\"ui5\"><enabled>1</enabled><text>&lt;% x = 1 %&gt;</text></item>",
         false},
    };
    for (const auto& [items, pageOnly] : cases) {
        const XmlDoc doc = XmlDoc::FromString(
            "<item t=\"SubPage\" id=\"ui1\"><url>p</url><enabled>1</enabled>" + items + "</item>",
            "t");
        EXPECT_EQ(CQVCustomPages::WritesOnlyItsPage(doc.Root()), pageOnly) << items;
    }
}

// A step's work in parts (here the custom indexes' writer, replaced) runs in worker processes
// when several processes build the site, after the first part, their journals taken in in
// order; a part that logs, or fails in its worker, is done again by the build's process, with
// the log of one core.
TEST(ParallelBuild, StepPartsRunInWorkersAndAreTakenInInOrder) {
    const TMGFixture::Project project = TMGFixture::ReadDescription(
        (fs::path(QV_SOURCE_DIR) / "examples" / "sample.tmgdesc").string());
    BuildSite site(project, Database(project));
    site.EditSdf({{Setting("People per Page", "10"), Setting("People per Page", "1")}});
    const pid_t parent = getpid();
    // Each item as it was taken in, with where it was done: here (h) or in a worker (w).
    std::vector<std::string> taken;
    auto prepare = [&](CQVBuild& build) {
        taken.clear();
        build.SetStep(BuildStep::CustomIndexes, [&](CQVBuild& b) {
            CQVStepParts::Work work;
            work.Items = 40;
            work.Run = [&](std::size_t first, std::size_t end, WireWriter* journal) {
                for (std::size_t item = first; item < end; ++item) {
                    if (item == 3)
                        b.LogLine("Item 3 is logged");
                    if (item == 30 && getpid() != parent)
                        throw QVError(-1, "Item 30 fails in a worker", "PartsTest");
                    const std::string text =
                        std::to_string(item) + (getpid() == parent ? "h" : "w");
                    if (journal)
                        journal->Text(text);
                    else
                        taken.push_back(text);
                }
            };
            work.Replay = [&](std::string_view journal) {
                for (WireReader in(journal); !in.AtEnd();)
                    taken.emplace_back(in.Text());
            };
            CQVStepParts::Run(b, work);
        });
    };
    ExpectSameSite(site, "parts", prepare);
    ASSERT_EQ(taken.size(), 40u);
    for (std::size_t item = 0; item < taken.size(); ++item)
        EXPECT_EQ(taken[item].substr(0, taken[item].size() - 1), std::to_string(item));
    // The first part is done here before the workers start, so that they share what it made.
    EXPECT_EQ(taken[0].back(), 'h');
    EXPECT_EQ(taken[3].back(), 'h');
    EXPECT_EQ(taken[30].back(), 'h');
    EXPECT_GT(std::count_if(taken.begin(), taken.end(),
                            [](const std::string& text) { return text.back() == 'w'; }),
              20);
}

// The workers' journals are replayed strictly in chunk order, each chunk once, and a chunk that
// failed in its worker is done by the parent in its turn; pages are counted once.
TEST(ParallelBuild, WorkersReplayInChunkOrderAndFailedChunksRunInTheParent) {
    std::vector<int32_t> replayed;
    std::vector<int32_t> here;
    CQVPageWorkers::Work work;
    work.Chunks = 12;
    work.Jobs = 3;
    work.RunChunk = [](int32_t chunk, CQVPageWorkers::Worker&) {
        if (chunk == 4)
            throw QVError(-1, "failed in the worker");
        return std::to_string(chunk);
    };
    work.WriteChunk = [](int32_t chunk, std::string_view resolution) {
        return resolution == "r" + std::to_string(chunk) ? 2 : 1000;
    };
    work.Replay = [&](int32_t chunk, std::string_view journal) -> std::optional<std::string> {
        EXPECT_EQ(journal, std::to_string(chunk));
        replayed.push_back(chunk);
        // The parent refuses chunk 7's journal and does it itself.
        if (chunk == 7)
            return std::nullopt;
        return "r" + std::to_string(chunk);
    };
    work.RunHere = [&](int32_t chunk) -> std::optional<int32_t> {
        replayed.push_back(chunk);
        here.push_back(chunk);
        return 2;
    };
    const CQVPageWorkers::Outcome outcome = CQVPageWorkers::Run(work);
    std::vector<int32_t> inOrder;
    for (int32_t chunk = 0; chunk < 12; ++chunk)
        inOrder.push_back(chunk);
    std::vector<int32_t> once = replayed;
    once.erase(std::unique(once.begin(), once.end()), once.end());
    EXPECT_EQ(once, inOrder);
    EXPECT_EQ(here, (std::vector<int32_t>{4, 7}));
    EXPECT_EQ(outcome.PagesWritten, 24);
    EXPECT_FALSE(outcome.Stopped);
    EXPECT_FALSE(outcome.LimitReached);
}

// A chunk that ends the walk in the parent (the error limit) ends it: later chunks are not
// written by anyone.
TEST(ParallelBuild, AChunkThatEndsTheWalkStopsTheLaterChunks) {
    std::vector<int32_t> written;
    CQVPageWorkers::Work work;
    work.Chunks = 10;
    work.Jobs = 2;
    work.RunChunk = [](int32_t chunk, CQVPageWorkers::Worker&) { return std::to_string(chunk); };
    work.WriteChunk = [](int32_t, std::string_view) { return 1; };
    work.Replay = [](int32_t chunk, std::string_view) -> std::optional<std::string> {
        if (chunk == 3)
            return std::nullopt;
        return std::string();
    };
    work.RunHere = [&](int32_t chunk) -> std::optional<int32_t> {
        written.push_back(chunk);
        return std::nullopt;
    };
    const CQVPageWorkers::Outcome outcome = CQVPageWorkers::Run(work);
    EXPECT_TRUE(outcome.LimitReached);
    EXPECT_EQ(written, (std::vector<int32_t>{3}));
    EXPECT_EQ(outcome.PagesWritten, 3);
}

// Whether the process with that id has ended (a zombie its parent has not waited for yet).
bool HasEnded(pid_t pid) {
    const std::string stat = ReadText(fs::path("/proc") / std::to_string(pid) / "stat");
    const std::size_t name = stat.rfind(')');
    return name == std::string::npos || name + 2 >= stat.size() || stat[name + 2] == 'Z' ||
           stat[name + 2] == 'X';
}

// Regression: a worker that was gone when the parent wrote to it (taken by the out-of-memory
// killer) ended the parent with SIGPIPE, and with it the window and its unsaved edits. The
// write fails instead, and the run ends with an error that names the worker.
TEST(ParallelBuild, AWorkerGoneWhileTheParentWritesToItEndsTheRunWithAnError) {
    CQVPageWorkers::Work work;
    work.Chunks = 3;
    work.Jobs = 1;
    work.RunChunk = [](int32_t, CQVPageWorkers::Worker& worker) {
        return worker.Ask(std::to_string(getpid()));
    };
    work.WriteChunk = [](int32_t, std::string_view) { return 1; };
    work.Replay = [](int32_t, std::string_view) -> std::optional<std::string> { return ""; };
    work.RunHere = [](int32_t) -> std::optional<int32_t> { return 1; };
    pid_t killed = 0;
    work.Answer = [&killed](std::string_view request) {
        killed = std::stoi(std::string(request));
        kill(killed, SIGKILL);
        for (int wait = 0; wait < 1000 && !HasEnded(killed); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::string("the answer");
    };
    try {
        CQVPageWorkers::Run(work);
        ADD_FAILURE() << "the run went on without its worker";
    } catch (const QVError& error) {
        EXPECT_NE(error.Description().find("Worker 1 of 1 (process " + std::to_string(killed) +
                                           ") ended before its work was done"),
                  std::string::npos)
            << error.Description();
    }
}

// A worker that ends on its own before its work is done ends the build with an error naming
// it, in place of a site some of whose parts were never done; the build's process lives on.
TEST(ParallelBuild, AWorkerThatEndsBeforeItsPartsEndsTheBuildWithAnError) {
    const TMGFixture::Project project = TMGFixture::ReadDescription(
        (fs::path(QV_SOURCE_DIR) / "examples" / "sample.tmgdesc").string());
    BuildSite site(project, Database(project));
    const pid_t parent = getpid();
    const Built built = BuildWith(site, 3, [parent](CQVBuild& build) {
        build.SetStep(BuildStep::CustomIndexes, [parent](CQVBuild& b) {
            CQVStepParts::Work work;
            work.Items = 40;
            work.Run = [parent](std::size_t, std::size_t, WireWriter*) {
                if (getpid() != parent)
                    _exit(0);
            };
            work.Replay = [](std::string_view) {};
            CQVStepParts::Run(b, work);
        });
    });
    EXPECT_EQ(built.outcome, CQVBuild::Outcome::Failed);
    EXPECT_NE(site.Log().find("ended before its work was done"), std::string::npos) << site.Log();
}

// Makes this (forked) process a user no other process runs as, held to `limit` processes: root is
// not held to the limit. False when it cannot.
bool BecomeUserWithProcesses(rlim_t limit) {
    const uid_t user = 54000 + static_cast<uid_t>(getpid() % 1000);
    const rlimit processes{limit, limit};
    return setgid(user) == 0 && setuid(user) == 0 && setrlimit(RLIMIT_NPROC, &processes) == 0;
}

// Under a limit of processes the system refuses some workers: the run goes on with those that
// started, or, without any, in the parent alone. (Root is not held to the limit: the run is
// made by another user in a process of its own.)
TEST(ParallelBuild, WorkersTheSystemRefusesAreDoneWithout) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can run the work as a user of its own";
    for (const rlim_t limit : {rlim_t(3), rlim_t(1)}) {
        // A user no other process runs as: it has the run's process alone, and two workers
        // more reach the limit of 3.
        ForkedChild run = ForkedChild::Start([limit](ForkedChannel&) {
            if (!BecomeUserWithProcesses(limit))
                return 2;
            std::vector<int32_t> here;
            CQVPageWorkers::Work work;
            work.Chunks = 12;
            work.Jobs = 4;
            work.RunChunk = [](int32_t chunk, CQVPageWorkers::Worker&) {
                return std::to_string(chunk);
            };
            work.WriteChunk = [](int32_t, std::string_view) { return 1; };
            work.Replay = [](int32_t, std::string_view) -> std::optional<std::string> {
                return "";
            };
            work.RunHere = [&here](int32_t chunk) -> std::optional<int32_t> {
                here.push_back(chunk);
                return 1;
            };
            const CQVPageWorkers::Outcome outcome = CQVPageWorkers::Run(work);
            if (outcome.PagesWritten != 12)
                return 3;
            // Without workers every chunk is done here; with some, none is.
            return here.size() == (limit == 1 ? 12u : 0u) ? 0 : 4;
        });
        EXPECT_EQ(run.Wait(), 0) << "limit " << limit;
    }
}

// When the system refuses every process, a step that writes beside is written in the build's
// own process and the build ends with the files of one core; the previous site, which no
// process can delete, is left aside for the next build and named in the log.
TEST(ParallelBuild, AStepTheSystemRefusesAProcessIsWrittenHere) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can run the build as a user of its own";
    const TMGFixture::Project project = TMGFixture::ReadDescription(
        (fs::path(QV_SOURCE_DIR) / "examples" / "sample.tmgdesc").string());
    BuildSite site(project, Database(project));
    auto prepare = [](CQVBuild& build) {
        build.SetStep(BuildStep::CustomPages, [](CQVBuild& b) {
            b.Workers().WriteBeside([](IBuildContext& w) {
                w.LogLine("Page written");
                w.CountPages(IBuildContext::CustomPages, 2);
            });
        });
    };
    const Built one = BuildWith(site, 1, prepare);
    ASSERT_EQ(one.outcome, CQVBuild::Outcome::Completed) << site.Out();
    for (const auto& entry : fs::recursive_directory_iterator(site.Folder()))
        fs::permissions(entry.path(), fs::perms::all, fs::perm_options::add);
    fs::permissions(site.Folder(), fs::perms::all, fs::perm_options::add);
    ForkedChild run = ForkedChild::Start([&](ForkedChannel&) {
        if (!BecomeUserWithProcesses(1))
            return 2;
        const Built all = BuildWith(site, 3, prepare);
        if (all.outcome != CQVBuild::Outcome::Completed)
            return 3;
        if (all.facts != one.facts || all.files != one.files)
            return 4;
        return all.log.find("could not be deleted from") != std::string::npos ? 0 : 5;
    });
    EXPECT_EQ(run.Wait(), 0);
}

// QUORVEL_JOBS chooses the number of processes, at most the cores; without it, or set to
// anything but a number of processes (which the build log names), the cores.
TEST(ParallelBuild, JobsComeFromTheEnvironmentOrTheCores) {
    const char* before = std::getenv("QUORVEL_JOBS");
    const std::string kept = before ? before : "";
    unsetenv("QUORVEL_JOBS");
    const int32_t cores = CQVPersonPagesParallel::DefaultJobs();
    EXPECT_GE(cores, 1);
    EXPECT_EQ(CQVPersonPagesParallel::JobsEnvironmentProblem(), "");
    const struct {
        const char* value;
        int32_t jobs;
        bool named; // the log names the value
    } cases[] = {
        {"1", 1, false},
        {"3", std::min(3, cores), false},
        {"999", cores, false},
        {"0", cores, true},
        {"-1", cores, true},
        {"abc", cores, true},
        {"2x", cores, true},
        {" 2", cores, true},
        {"99999999999", cores, true},
    };
    for (const auto& c : cases) {
        setenv("QUORVEL_JOBS", c.value, 1);
        EXPECT_EQ(CQVPersonPagesParallel::DefaultJobs(), c.jobs) << c.value;
        EXPECT_EQ(CQVPersonPagesParallel::JobsFromEnvironment().has_value(), !c.named) << c.value;
        EXPECT_EQ(CQVPersonPagesParallel::JobsEnvironmentProblem().empty(), !c.named) << c.value;
    }
    setenv("QUORVEL_JOBS", "abc", 1);
    const TMGFixture::Project project = TMGFixture::ReadDescription(
        (fs::path(QV_SOURCE_DIR) / "examples" / "sample.tmgdesc").string());
    BuildSite site(project, Database(project));
    const Built built = BuildWith(site, 0);
    EXPECT_EQ(built.outcome, CQVBuild::Outcome::Completed) << site.Out();
    EXPECT_NE(site.Log().find("QUORVEL_JOBS is &quot;abc&quot;, not a number of processes"),
              std::string::npos)
        << site.Log();
    if (before)
        setenv("QUORVEL_JOBS", kept.c_str(), 1);
    else
        unsetenv("QUORVEL_JOBS");
}

// Left to the work, the number of processes follows the people to write and the cores free.
TEST(ParallelBuild, TheWorkChoosesTheProcesses) {
    struct Case {
        int64_t people;
        int32_t cores;
        double load;
        int32_t jobs;
    };
    const Case cases[] = {
        {0, 8, 0, 1},        {3010, 8, 0.5, 1}, {9999, 8, 1, 1},    {10000, 8, 1, 2},
        {30000, 8, 1, 6},    {102340, 8, 1, 8}, {102340, 8, 0, 8},  {102340, 8, 5, 4},
        {102340, 8, 9.5, 1}, {102340, 1, 0, 1}, {30000, 4, 2.4, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQVPersonPagesParallel::JobsForWork(c.people, c.cores, c.load), c.jobs)
            << c.people << " people, " << c.cores << " cores, load " << c.load;
}

// A small site whose processes are left to the work is written by the build's own process
// alone, whatever the cores: the workers would cost more than they save.
TEST(ParallelBuild, ASmallSiteIsWrittenByOneProcess) {
    const char* before = std::getenv("QUORVEL_JOBS");
    const std::string kept = before ? before : "";
    unsetenv("QUORVEL_JOBS");
    const TMGFixture::Project project = TMGFixture::ReadDescription(
        (fs::path(QV_SOURCE_DIR) / "examples" / "sample.tmgdesc").string());
    BuildSite site(project, Database(project));
    site.EditSdf({{Setting("People per Page", "10"), Setting("People per Page", "1")}});
    const Built built = BuildWith(site, 0);
    if (before)
        setenv("QUORVEL_JOBS", kept.c_str(), 1);
    EXPECT_EQ(built.outcome, CQVBuild::Outcome::Completed) << site.Out();
    EXPECT_GT(built.pages, 2);
    EXPECT_EQ(built.workerPages, 0);
}

} // namespace
