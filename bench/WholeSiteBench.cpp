// The whole site of generated projects of 10,000, 30,000 and 100,000 people with every page
// kind on: person pages (ten a page, and one a page), the name, master and surname indexes,
// GENDEX, source pages, places, custom indexes (a flag's and a person's events), the exhibit
// gallery, an image gallery and a slide show, charts of every kind (a pedigree and a descendant
// chart for each generation count, the sample's timeline, indented and wide charts, a DNA
// overlay, relationships, a paged pedigree, an imported chart), a list of people, a DNA table,
// a map, the calendar, the
// Home page and custom pages. Each site is built twice, each build in a child process of its
// own: pinned to one core with one process, and on N cores (--jobs N, default the cores this
// program may use) with N processes for the person pages, or with --auto as many as the build
// chooses for the work and the cores free. Each reports the wall and
// CPU seconds of every build step (the CPU of the page workers included), the people, files,
// pages and bytes written, the peak memory (the build's and its largest worker's) and a floor:
// the CPU and wall seconds of writing the same files (names and sizes) with nothing to make,
// measured right after the build, and the build's CPU as a multiple of it. The figures go to
// bench/whole-site.json in the build folder. CPU seconds are the steadier figure on a shared
// machine; system CPU and page faults are steadier still.
//
// Before each pair of builds a CPU-bound loop runs in one process and then in N at once, on the
// cores the builds use: N times the one's seconds over the N's is what this machine gives N
// processes at that moment (other work on it takes its share). The builds' figures are read
// against it: the aims are all cores' wall at most 1.3 times one core's wall over that speedup,
// and all cores' system CPU at most 1.5 times one core's.
//
//   bench_whole_site [PEOPLE...] [--runs N] [--cpu C] [--jobs N] [--auto] [--one-a-page]
// Without PEOPLE: 10000 30000 100000; the largest size runs N times (default 3); --jobs 1
// builds on one core only.
#include "bench/BenchSite.h"
#include "platform/process/HugePageHeap.h"
#include "sitebuild/CQVBuildWorkers.h"
#include "tools/tmgfixture/TMGGenerator.h"

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int ChartGenerations = 10;

struct Times {
    double Wall = 0;
    double Cpu = 0;    // user and system
    double System = 0; // of Cpu, in the kernel
    long Faults = 0;   // minor page faults (copy-on-write among them)

    Times operator-(const Times& other) const {
        return {Wall - other.Wall, Cpu - other.Cpu, System - other.System, Faults - other.Faults};
    }
    Times& operator+=(const Times& other) {
        Wall += other.Wall;
        Cpu += other.Cpu;
        System += other.System;
        Faults += other.Faults;
        return *this;
    }
};

struct StepFigure {
    std::string Name;
    Times Spent;
};

struct Run {
    int People = 0;
    int Jobs = 1;       // the cores the build may use
    bool Auto = false;  // the build chooses its processes (else one a core)
    std::string Layout; // "ten a page" or "one a page"
    int Number = 0;
    bool Completed = false;
    std::string Error;
    Times Total;
    std::vector<StepFigure> Steps;
    long Files = 0;
    long Pages = 0;
    long long Bytes = 0;
    long PeakKilobytes = 0;
    // What the bench itself held when it forked the build (its generated project, its heap):
    // the build and its workers start with these pages resident, and they are not the build's.
    long InheritedKilobytes = 0;
    Times Floor; // writing the same files with nothing to make
    // N times the seconds of the CPU-bound loop in one process over its seconds in N at once
    // (N the pair's cores), measured before the pair's builds.
    double Speedup = 0;
    // The person pages and exhibit pages the page workers wrote (the rest, the build itself).
    long WorkerPages = 0;
    long WorkerExhibitPages = 0;
    fs::path OutputFolder;
};

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

double WallNow() {
    timespec wall{};
    clock_gettime(CLOCK_MONOTONIC, &wall);
    return static_cast<double>(wall.tv_sec) + static_cast<double>(wall.tv_nsec) / 1e9;
}

// CPU and faults are the build's own and those of the processes it has ended (its workers end
// with the step that made them).
Times Now() {
    Times now{.Wall = WallNow()};
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        now.Cpu += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
        now.System += Seconds(usage.ru_stime);
        now.Faults += usage.ru_minflt;
    }
    return now;
}

Times Since(const Times& start) {
    return Now() - start;
}

std::string ChartItem(int id, const std::string& subtype, int subject, int generations) {
    const std::string number = std::to_string(id);
    return "<item t=\"Chart\" st=\"" + subtype + "\" id=\"ui" + number + "\"><title>Chart " +
           number + " of [P]</title><menu>None</menu><url>chart" + number +
           "</url><enabled>1</enabled><subjectid>" + std::to_string(subject) +
           "</subjectid><generations>" + std::to_string(generations) +
           "</generations><include-spouses>1</include-spouses><box-width>150</box-width>"
           "<box-height>40</box-height><connector-width>20</connector-width>"
           "<connector-offset>10</connector-offset>"
           "<box-lifespan-option>Lifespan on second line</box-lifespan-option></item>";
}

// Who the charts of the generated family are drawn for: the tested people (Y-DNA results) and,
// for the DNA overlay, the earliest paternal ancestor of the first of them with those tested
// people who descend from him; and the founder's last descendant.
struct Family {
    std::vector<int> Tested;
    int Progenitor = 1;
    std::vector<int> ProgenitorLine;
    int LastDescendant = 1;
};

Family FamilyOf(int people) {
    TMGFixture::Project project;
    project.Name = "bench";
    TMGGenerator::GeneratePeople(project, people, 2024);
    std::vector<int> father(static_cast<std::size_t>(people) + 1), mother = father;
    std::vector<std::vector<int>> children(father.size());
    for (const auto& row : project.Tables["$"].Rows) {
        const int person = std::stoi(row.Values[0]);
        father[person] = std::stoi(row.Values[2]);
        mother[person] = std::stoi(row.Values[3]);
        for (int parent : {father[person], mother[person]})
            if (parent > 0)
                children[parent].push_back(person);
    }
    auto descendants = [&](int root) {
        std::vector<bool> seen(father.size());
        std::vector<int> queue{root};
        while (!queue.empty()) {
            const int person = queue.back();
            queue.pop_back();
            for (int child : children[person])
                if (!seen[child]) {
                    seen[child] = true;
                    queue.push_back(child);
                }
        }
        return seen;
    };
    Family family;
    for (const auto& row : project.Tables["DNA"].Rows)
        family.Tested.push_back(std::stoi(row.Values[1]));
    if (!family.Tested.empty()) {
        family.Progenitor = family.Tested.front();
        while (father[family.Progenitor] > 0)
            family.Progenitor = father[family.Progenitor];
        const std::vector<bool> line = descendants(family.Progenitor);
        for (int person : family.Tested)
            if (line[person])
                family.ProgenitorLine.push_back(person);
    }
    const std::vector<bool> founder = descendants(1);
    for (int person = people; person > 1; --person)
        if (founder[person]) {
            family.LastDescendant = person;
            break;
        }
    return family;
}

// A page of the charts of the other kinds: the DNA overlay of tested people, the
// relationships of the founder, a paged pedigree and the relationship of the founder and his
// last descendant.
std::string MoreCharts(int people, const Family& family) {
    const std::string last = std::to_string(people);
    std::string dnaMembers;
    for (int person : family.ProgenitorLine)
        dnaMembers += "<dna-member><title>" + std::to_string(person) + "</title><subjectid>" +
                      std::to_string(person) + "</subjectid></dna-member>";
    return "<item t=\"SubPage\" id=\"ui94\"><title>More charts</title><menu>MenuBar</menu>"
           "<url>morecharts</url><enabled>1</enabled><image>none</image>"
           "<item t=\"Chart\" st=\"DNA\" id=\"ui95\"><title>DNA overlay</title><url>dnachart</url>"
           "<enabled>1</enabled><subjectid>" +
           std::to_string(family.Progenitor) +
           "</subjectid><box-width>160</box-width>"
           "<box-height>40</box-height><subitems>" +
           dnaMembers +
           "</subitems></item>"
           "<item t=\"Chart\" st=\"MultRel\" id=\"ui96\"><title>Relationships</title>"
           "<url>multrel</url><enabled>1</enabled><subjectid>1</subjectid><box-width>160"
           "</box-width><box-height>40</box-height></item>"
           "<item t=\"Chart\" st=\"Pedigree (Paged)\" id=\"ui97\"><title>Ancestors, paged"
           "</title><url>paged</url><enabled>1</enabled><subjectid>" +
           last +
           "</subjectid><box-width>160</box-width><box-height>40</box-height></item>"
           "<item t=\"Chart\" st=\"Relationship\" id=\"ui98\"><title>Founder and the last"
           "</title><url>relationship</url><enabled>1</enabled><p1>1</p1><p2>" +
           std::to_string(family.LastDescendant) +
           "</p2><box-width>200</box-width><box-height>35</box-height></item></item>";
}

// A page of lists: everybody with their events, the Y-DNA table of the tested people and the
// events of the founder.
std::string Lists(const Family& family) {
    std::string dnaMembers;
    for (int person : family.Tested)
        dnaMembers +=
            "<dna-member><subjectid>" + std::to_string(person) + "</subjectid></dna-member>";
    return "<item t=\"SubPage\" id=\"ui80\"><title>Lists</title><menu>MenuBar</menu>"
           "<url>lists</url><enabled>1</enabled><image>none</image>"
           "<item t=\"LoP\" id=\"ui81\"><title>Everybody</title><enabled>1</enabled><subitems>"
           "<lop-item t=\"person-field\"><title>Name</title></lop-item><lop-item t=\"events\">"
           "<title>Events</title></lop-item></subitems></item>"
           "<item t=\"DNA\" id=\"ui82\"><title>Y-DNA</title><enabled>1</enabled><test-id>FT-Y12"
           "</test-id><subitems><dna-group><title>The tested</title><subitems>" +
           dnaMembers +
           "</subitems></dna-group></subitems></item>"
           "<item t=\"Custom Index\" st=\"2\" id=\"ui83\"><title>Events of the founder</title>"
           "<url>founder</url><enabled>1</enabled><subjectid>1</subjectid></item></item>";
}

constexpr int GalleryPictures = 24;

// The pictures of the image gallery and the slide show, and the picture of the imported chart,
// in the site's input folder: copies of a small test picture.
void WritePictures(const fs::path& inputFolder) {
    const fs::path picture =
        fs::path(QV_SOURCE_DIR) / "tests" / "fixtures" / "vcf" / "Berg Family.jpg";
    fs::create_directories(inputFolder / "photos");
    for (int n = 1; n <= GalleryPictures; ++n)
        fs::copy_file(picture, inputFolder / "photos" / ("photo" + std::to_string(n) + ".jpg"),
                      fs::copy_options::overwrite_existing);
    fs::copy_file(picture, inputFolder / "tree.jpg", fs::copy_options::overwrite_existing);
}

// A page of pictures: an image gallery and a slide show of the photos folder, and a chart
// imported as a picture whose boxes link to the founder and his last descendant.
std::string Pictures(const Family& family) {
    return "<item t=\"SubPage\" id=\"ui84\"><title>Pictures</title><menu>MenuBar</menu>"
           "<url>pictures</url><enabled>1</enabled><image>none</image>"
           "<item t=\"Image Gallery\" id=\"ui85\"><enabled>1</enabled><title>Photos</title>"
           "<show-title>1</show-title><ps>0</ps><folder>photos</folder><clear>Both</clear>"
           "<thumb-option>Thumbnail link to page</thumb-option><show-caption>1</show-caption>"
           "<enable-lightbox>1</enable-lightbox><box-width>110</box-width><box-height>150"
           "</box-height><thumb-width>100</thumb-width><thumb-height>100</thumb-height></item>"
           "<item t=\"SlideShow\" id=\"ui86\"><title>Slides</title><enabled>1</enabled><ps>0"
           "</ps><show-title>1</show-title><folder>photos</folder><width>360</width><height>240"
           "</height></item>"
           "<item t=\"Chart\" st=\"VCF\" id=\"ui87\"><title>Imported "
           "chart</title><url>imported</url>"
           "<enabled>1</enabled><chart-image>tree.jpg</chart-image><chart-width>320"
           "</chart-width><chart-height>120</chart-height><member id=\"1\" anchor=\"1\" "
           "coords=\"10,20,110,60\">Founder</member><member id=\"" +
           std::to_string(family.LastDescendant) +
           "\" anchor=\"2\" coords=\"200,20,300,60\">Last descendant</member></item></item>";
}

// The user items the sample site lacks: custom indexes (of a flag and of the founder's events),
// the charts of every kind, a list of people, a DNA table, an image gallery, a slide show and a
// map page. The sample site brings the calendar, the exhibit gallery, the other charts and the
// custom pages.
std::string ExtraItems(int people, const Family& family) {
    std::string items =
        "<item t=\"Custom Index\" st=\"0\" id=\"ui90\"><title>Emigrants</title><menu>MenuBar"
        "</menu><url>emigrants</url><enabled>1</enabled><flag-label>Emigrant</flag-label>"
        "<flag-include>1</flag-include><flag-values>Y</flag-values><surnames>1</surnames></item>"
        "<item t=\"SubPage\" id=\"ui91\"><title>Generations</title><menu>MenuBar</menu>"
        "<url>generations</url><enabled>1</enabled><image>none</image>";
    for (int g = 1; g <= ChartGenerations; ++g) {
        items += ChartItem(100 + 2 * g, "Pedigree (Comp)", people, g);
        items += ChartItem(101 + 2 * g, "Descendant", 1, g);
    }
    items += "</item><item t=\"SubPage\" id=\"ui92\"><title>Map</title><menu>MenuBar</menu>"
             "<url>map</url><enabled>1</enabled><image>none</image>"
             "<item t=\"Map\" id=\"ui93\"><enabled>1</enabled><title>Where the emigrants lived"
             "</title><show-title>1</show-title><width>500</width><height>400</height>"
             "<list-position>Right</list-position><map-class>Left</map-class><clear>Both"
             "</clear><map-service>Google</map-service><place-format>Use Place SubFields"
             "</place-format><zoom>4</zoom><map-style>Terrain</map-style><point><coord>55.6,"
             "13.0</coord></point><subitems><map-item t=\"events\"><title>Emigrants</title>"
             "<icon>numbered</icon><show-coordinates>1</show-coordinates><flag-label>Emigrant"
             "</flag-label><flag-include>1</flag-include><flag-values>Y</flag-values>"
             "<event-filter>BMDB Only</event-filter><show-label>1</show-label></map-item>"
             "</subitems></item></item>";
    return items + MoreCharts(people, family) + Lists(family) + Pictures(family);
}

// Times each step from its name on the status line to its end, in the build's own process:
// a step that runs in a process of its own beside others is timed while the build waits for
// it and takes it in, with the CPU of its process once ended.
void Measure(CQVBuild& build, BenchSite::QuietHost& host, Run& run) {
    auto index = std::make_shared<std::map<std::string, std::size_t>>();
    for (const BuildStepRow& row : BuildStep_Rows()) {
        if (!build.GetStep(row.Step))
            continue;
        (*index)[row.Name] = run.Steps.size();
        run.Steps.push_back({row.Name, {}});
    }
    auto start = std::make_shared<Times>();
    host.Shown = [index, start](const std::string& text) {
        if (index->contains(text))
            *start = Now();
    };
    host.Ended = [index, start, &run](const std::string& step) {
        const auto found = index->find(step);
        if (found == index->end())
            return;
        run.Steps[found->second].Spent += Since(*start);
    };
}

void CountOutput(const fs::path& folder, Run& run) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; it != end && !error;
         it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        ++run.Files;
        run.Bytes += static_cast<long long>(it->file_size(error));
        const std::string extension = it->path().extension().string();
        if (extension == ".htm" || extension == ".html")
            ++run.Pages;
    }
}

// The floor of a build: its files (names and sizes, not their bytes) written anew into a
// sibling folder, which is deleted afterwards.
Times WriteFloor(const fs::path& folder) {
    struct File {
        fs::path Name;
        std::size_t Size;
    };
    std::vector<File> files;
    std::vector<fs::path> folders;
    std::size_t largest = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; it != end && !error;
         it.increment(error)) {
        const fs::path name = fs::relative(it->path(), folder, error);
        if (it->is_directory(error))
            folders.push_back(name);
        else if (it->is_regular_file(error)) {
            files.push_back({name, static_cast<std::size_t>(it->file_size(error))});
            largest = std::max(largest, files.back().Size);
        }
    }
    const std::string bytes(largest, 'x');
    const fs::path floor = folder.string() + "-floor";
    fs::remove_all(floor, error);
    timespec cpuStart{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
    const Times start{WallNow(), cpuStart.tv_sec + cpuStart.tv_nsec / 1e9};
    fs::create_directories(floor);
    for (const fs::path& name : folders)
        fs::create_directories(floor / name, error);
    for (const File& file : files)
        std::ofstream(floor / file.Name, std::ios::binary)
            .write(bytes.data(), static_cast<long>(file.Size));
    timespec cpuEnd{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
    const Times spent{WallNow() - start.Wall, cpuEnd.tv_sec + cpuEnd.tv_nsec / 1e9 - start.Cpu};
    fs::remove_all(floor, error);
    return spent;
}

// One build, in this (child) process.
void BuildSite(const std::string& sdfPath, Run& run) {
    const Times start = Now();
    BenchSite::QuietHost host;
    run.Error = BenchSite::Build(
        sdfPath, [&](CQVBuild& build) { Measure(build, host, run); },
        [&](CQVBuild& build) {
            run.OutputFolder = build.OutputFolder();
            CountOutput(build.OutputFolder(), run);
            run.WorkerPages = build.Workers().WorkerPages;
            run.WorkerExhibitPages = build.Workers().WorkerExhibitPages;
        },
        &host);
    run.Total = Since(start);
    run.Completed = run.Error.empty();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    rusage workers{};
    getrusage(RUSAGE_CHILDREN, &workers);
    // The workers start as copies of the build and share its memory until they write it: the
    // figure is the build's peak and the largest worker's, an upper bound; without the pages
    // both inherited from the bench.
    run.PeakKilobytes = std::max(0L, usage.ru_maxrss - run.InheritedKilobytes);
    if (workers.ru_maxrss > 0)
        run.PeakKilobytes += std::max(0L, workers.ru_maxrss - run.InheritedKilobytes);
    if (run.Completed)
        run.Floor = WriteFloor(run.OutputFolder);
}

// The figures of a run as lines of text, for the pipe from the child.
std::string Encode(const Run& run) {
    std::ostringstream out;
    out.precision(6);
    out << std::fixed << run.Completed << '\n'
        << run.Total.Wall << ' ' << run.Total.Cpu << ' ' << run.Total.System << ' '
        << run.Total.Faults << ' ' << run.Files << ' ' << run.Pages << ' ' << run.Bytes << ' '
        << run.PeakKilobytes << ' ' << run.InheritedKilobytes << ' ' << run.WorkerPages << ' '
        << run.WorkerExhibitPages << ' ' << run.Floor.Wall << ' ' << run.Floor.Cpu << '\n';
    for (const StepFigure& step : run.Steps)
        out << step.Spent.Wall << ' ' << step.Spent.Cpu << ' ' << step.Spent.System << ' '
            << step.Spent.Faults << ' ' << step.Name << '\n';
    if (!run.Error.empty())
        out << "error " << run.Error << '\n';
    return out.str();
}

void Decode(const std::string& text, Run& run) {
    std::istringstream in(text);
    in >> run.Completed >> run.Total.Wall >> run.Total.Cpu >> run.Total.System >>
        run.Total.Faults >> run.Files >> run.Pages >> run.Bytes >> run.PeakKilobytes >>
        run.InheritedKilobytes >> run.WorkerPages >> run.WorkerExhibitPages >> run.Floor.Wall >>
        run.Floor.Cpu;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (line.rfind("error ", 0) == 0) {
            run.Error = line.substr(6);
            continue;
        }
        std::istringstream fields(line);
        StepFigure step;
        fields >> step.Spent.Wall >> step.Spent.Cpu >> step.Spent.System >> step.Spent.Faults >>
            std::ws;
        std::getline(fields, step.Name);
        run.Steps.push_back(step);
    }
    if (!run.Completed && run.Error.empty())
        run.Error = "the build process ended without its figures";
}

// The resident memory of this process now (VmRSS), in kilobytes.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void PinToCores(int cpu, int count) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c = cpu; c < cpu + count; ++c)
        CPU_SET(c, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0)
        std::perror("sched_setaffinity");
}

Run BuildInChild(const std::string& sdfPath, Run run, int cpu) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        run.Error = "no pipe";
        return run;
    }
    // The bench's own freed heap goes back before the fork, so that the build does not start
    // with it.
    malloc_trim(0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        PinToCores(cpu, run.Jobs);
        if (run.Jobs > 1 && run.Auto)
            unsetenv("QUORVEL_JOBS");
        else
            setenv("QUORVEL_JOBS", std::to_string(run.Jobs).c_str(), 1);
        Run measured = run;
        measured.InheritedKilobytes = ResidentKilobytes();
        BuildSite(sdfPath, measured);
        const std::string text = Encode(measured);
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = write(pipeEnds[1], text.data() + written, text.size() - written);
            if (n <= 0)
                break;
            written += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Decode(text, run);
    return run;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c == '\n' ? ' ' : c;
    }
    return out + "\"";
}

std::string Json(const std::vector<Run>& runs, int cpu) {
    std::ostringstream out;
    out.precision(3);
    out << std::fixed << "{\n  \"cpu\": " << cpu << ",\n  \"runs\": [\n";
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        const double ratio = run.Floor.Cpu > 0 ? run.Total.Cpu / run.Floor.Cpu : 0;
        out << "    {\"people\": " << run.People << ", \"jobs\": " << run.Jobs
            << ", \"layout\": " << Quoted(run.Layout) << ", \"run\": " << run.Number
            << ", \"completed\": " << (run.Completed ? "true" : "false")
            << ", \"error\": " << Quoted(run.Error) << ",\n     \"wall_s\": " << run.Total.Wall
            << ", \"cpu_s\": " << run.Total.Cpu << ", \"system_s\": " << run.Total.System
            << ", \"minor_faults\": " << run.Total.Faults << ", \"loop_speedup\": " << run.Speedup
            << ", \"peak_rss_mb\": " << run.PeakKilobytes / 1024.0
            << ", \"bench_inherited_mb\": " << run.InheritedKilobytes / 1024.0
            << ", \"files\": " << run.Files << ", \"pages\": " << run.Pages
            << ", \"bytes\": " << run.Bytes << ", \"worker_person_pages\": " << run.WorkerPages
            << ", \"worker_exhibit_pages\": " << run.WorkerExhibitPages
            << ", \"floor_wall_s\": " << run.Floor.Wall << ", \"floor_cpu_s\": " << run.Floor.Cpu
            << ", \"cpu_over_floor\": " << ratio << ",\n     \"steps\": [";
        for (std::size_t s = 0; s < run.Steps.size(); ++s)
            out << (s ? ", " : "") << "\n       {\"step\": " << Quoted(run.Steps[s].Name)
                << ", \"wall_s\": " << run.Steps[s].Spent.Wall
                << ", \"cpu_s\": " << run.Steps[s].Spent.Cpu
                << ", \"system_s\": " << run.Steps[s].Spent.System
                << ", \"minor_faults\": " << run.Steps[s].Spent.Faults << "}";
        out << "]}" << (r + 1 < runs.size() ? "," : "") << "\n";
    }
    out << "  ]\n}\n";
    return out.str();
}

// The runs side by side: one column per run, one row per step (CPU seconds), then the totals.
void PrintTable(const std::vector<Run>& runs) {
    std::vector<std::string> names;
    for (const Run& run : runs)
        for (const StepFigure& step : run.Steps)
            if (std::find(names.begin(), names.end(), step.Name) == names.end())
                names.push_back(step.Name);
    std::printf("\n%-34s", "CPU/system seconds (wall)");
    for (const Run& run : runs)
        std::printf(" | %6d %s %dc #%d", run.People, run.Layout == "one a page" ? "1pp" : "10pp",
                    run.Jobs, run.Number);
    std::printf("\n");
    auto row = [&](const std::string& label, auto figure) {
        std::printf("%-34s", label.c_str());
        for (const Run& run : runs)
            std::printf(" | %20s", figure(run).c_str());
        std::printf("\n");
    };
    auto seconds = [](const Times& t) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f/%.2f (%.2f)", t.Cpu, t.System, t.Wall);
        return std::string(text);
    };
    for (const std::string& name : names)
        row(name, [&](const Run& run) {
            for (const StepFigure& step : run.Steps)
                if (step.Name == name)
                    return seconds(step.Spent);
            return std::string("-");
        });
    row("set-up (settings, project, people)", [&](const Run& run) {
        Times steps;
        for (const StepFigure& step : run.Steps)
            steps += step.Spent;
        return seconds(run.Total - steps);
    });
    row("whole build", [&](const Run& run) { return seconds(run.Total); });
    auto figure = [](const char* format, double value) {
        char text[32];
        std::snprintf(text, sizeof text, format, value);
        return std::string(text);
    };
    row("user CPU",
        [&](const Run& run) { return figure("%.2f", run.Total.Cpu - run.Total.System); });
    row("system CPU", [&](const Run& run) { return figure("%.2f", run.Total.System); });
    row("minor page faults (thousands)",
        [&](const Run& run) { return figure("%.0f", run.Total.Faults / 1000.0); });
    row("loop speedup on the run's cores",
        [&](const Run& run) { return figure("%.2f", run.Speedup); });
    row("file-writing floor", [&](const Run& run) { return seconds(run.Floor); });
    row("CPU over the floor", [](const Run& run) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f",
                      run.Floor.Cpu > 0 ? run.Total.Cpu / run.Floor.Cpu : 0.0);
        return std::string(text);
    });
    row("people", [](const Run& run) { return std::to_string(run.People); });
    row("peak RSS MB", [](const Run& run) { return std::to_string(run.PeakKilobytes / 1024); });
    row("not counted: the bench's MB",
        [](const Run& run) { return std::to_string(run.InheritedKilobytes / 1024); });
    row("files", [](const Run& run) { return std::to_string(run.Files); });
    row("pages", [](const Run& run) { return std::to_string(run.Pages); });
    row("MB written", [](const Run& run) { return std::to_string(run.Bytes / 1000000); });
    row("person pages by workers", [](const Run& run) { return std::to_string(run.WorkerPages); });
    row("exhibit pages by workers",
        [](const Run& run) { return std::to_string(run.WorkerExhibitPages); });
    for (const Run& run : runs)
        if (!run.Completed)
            std::printf("%d %s #%d: %s\n", run.People, run.Layout.c_str(), run.Number,
                        run.Error.c_str());
}

// The aims, for each build on several cores beside the build on one of the same size and run.
void PrintAims(const std::vector<Run>& runs) {
    std::printf("\nAgainst the aims (all cores' wall at most 1.3 x one core's wall / the loop's "
                "speedup; all cores' system CPU at most 1.5 x one core's):\n");
    for (const Run& many : runs) {
        if (many.Jobs <= 1 || !many.Completed)
            continue;
        const auto one = std::find_if(runs.begin(), runs.end(), [&](const Run& r) {
            return r.Jobs == 1 && r.Completed && r.People == many.People &&
                   r.Layout == many.Layout && r.Number == many.Number;
        });
        if (one == runs.end() || many.Speedup <= 0 || one->Total.System <= 0)
            continue;
        const double fair = one->Total.Wall / many.Speedup;
        std::printf("%6d %s #%d: loop speedup %.2f on %d cores; wall %.2f s against %.2f / %.2f = "
                    "%.2f s: %.2f (aim 1.3); system CPU %.2f s against %.2f s: %.2f (aim 1.5); "
                    "user CPU %.2f s against %.2f s\n",
                    many.People, many.Layout.c_str(), many.Number, many.Speedup, many.Jobs,
                    many.Total.Wall, one->Total.Wall, many.Speedup, fair, many.Total.Wall / fair,
                    many.Total.System, one->Total.System, many.Total.System / one->Total.System,
                    many.Total.Cpu - many.Total.System, one->Total.Cpu - one->Total.System);
    }
}

// A fixed amount of work for one core alone: registers only, no memory, no system calls.
uint64_t Spin() {
    // Read at run time, so that the compiler cannot work the loop out beforehand.
    const volatile uint64_t rounds = 1'000'000'000;
    uint64_t x = 88172645463325252ULL;
    for (uint64_t n = 0, end = rounds; n < end; ++n) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
    }
    return x;
}

// The wall seconds of the loop run by that many processes at once on the cores given.
double SpinSeconds(int processes, int cpu, int cores) {
    const double start = WallNow();
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t child = fork();
        if (child == 0) {
            PinToCores(cpu, cores);
            _exit(Spin() == 0 ? 1 : 0);
        }
        if (child > 0)
            children.push_back(child);
    }
    for (pid_t child : children)
        waitpid(child, nullptr, 0);
    return WallNow() - start;
}

// What this machine gives that many processes now on those cores: how many times one
// process's work they do in its time.
double LoopSpeedup(int cpu, int cores) {
    const double one = SpinSeconds(1, cpu, 1);
    const double many = SpinSeconds(cores, cpu, cores);
    return many > 0 ? cores * one / many : 0;
}

struct Options {
    std::vector<int> Sizes;
    int RunsAtLargest = 3;
    int Cpu = 0;
    int Jobs = 0;
    bool Automatic = false;
    bool OneAPage = false;
};

constexpr const char* Usage =
    "usage: bench_whole_site [PEOPLE...] [--runs N] [--cpu C] [--jobs N] [--auto] [--one-a-page]\n"
    "  PEOPLE        the sizes of the generated projects (default 10000 30000 100000)\n"
    "  --runs N      how often the largest size is built (default 3)\n"
    "  --cpu C       the first core the builds run on (default 0)\n"
    "  --jobs N      the cores of the build on several cores (default all this program may\n"
    "                use; 1 builds on one core only)\n"
    "  --auto        the build chooses its processes for the work and the cores free\n"
    "  --one-a-page  also builds with one person a page\n"
    "  --help        shows this\n";

// A whole number of at least least; nothing when text is not one.
std::optional<int> WholeNumber(const std::string& text, int least) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least)
        return std::nullopt;
    return value;
}

// The options of the command line; nothing when the program ends here, with its exit code.
std::optional<Options> ReadOptions(int argc, char** argv, int& exitCode) {
    Options options;
    auto bad = [&exitCode](const std::string& why) {
        std::fprintf(stderr, "bench_whole_site: %s\n%s", why.c_str(), Usage);
        exitCode = 2;
        return std::nullopt;
    };
    // The options that take a number: where it goes and its least value.
    const std::map<std::string, std::pair<int*, int>> numbers{
        {"--runs", {&options.RunsAtLargest, 1}},
        {"--cpu", {&options.Cpu, 0}},
        {"--jobs", {&options.Jobs, 1}}};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("%s", Usage);
            exitCode = 0;
            return std::nullopt;
        }
        if (arg == "--auto") {
            options.Automatic = true;
            continue;
        }
        if (arg == "--one-a-page") {
            options.OneAPage = true;
            continue;
        }
        if (const auto option = numbers.find(arg); option != numbers.end()) {
            if (i + 1 == argc)
                return bad(arg + " needs a number");
            const std::optional<int> value = WholeNumber(argv[++i], option->second.second);
            if (!value)
                return bad(arg + " takes a whole number of at least " +
                           std::to_string(option->second.second) + ", not '" + argv[i] + "'");
            *option->second.first = *value;
            continue;
        }
        const std::optional<int> people = WholeNumber(arg, 1);
        if (!people)
            return bad("'" + arg + "' is neither an option nor a number of people");
        options.Sizes.push_back(*people);
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    // The builds run with the heap quorvel gives them.
    HugePageHeap::Request(argv);
    int exitCode = 0;
    const std::optional<Options> options = ReadOptions(argc, argv, exitCode);
    if (!options)
        return exitCode;
    std::vector<int> sizes = options->Sizes;
    const int runsAtLargest = options->RunsAtLargest;
    const int cpu = options->Cpu;
    int jobs = options->Jobs;
    const bool automatic = options->Automatic;
    const bool oneAPage = options->OneAPage;
    if (sizes.empty())
        sizes = {10000, 30000, 100000};
    const int largest = *std::max_element(sizes.begin(), sizes.end());
    if (jobs == 0) {
        cpu_set_t set;
        jobs = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    }
    std::vector<int> jobCounts{1};
    if (jobs > 1)
        jobCounts.push_back(jobs);

    std::vector<Run> runs;
    for (const std::string layout : {"ten a page", "one a page"}) {
        if (layout == "one a page" && !oneAPage)
            continue;
        for (int people : sizes) {
            const std::string name =
                "whole-site-" + std::to_string(people) + (layout == "one a page" ? "-one" : "-ten");
            const std::string database = BenchProject::ProjectFolder(people, true) + "/bench__.pjc";
            const std::string sdfPath =
                BenchSite::SiteFile(name,
                                    {{"Database", database},
                                     {"People per Page", layout == "one a page" ? "1" : "10"},
                                     {"Create GENDEX File", "1"}},
                                    ExtraItems(people, FamilyOf(people)));
            WritePictures(BenchProject::WorkFolder() / (name + "-i"));
            const int count = people == largest ? runsAtLargest : 1;
            for (int n = 1; n <= count; ++n) {
                const double speedup = jobs > 1 ? LoopSpeedup(cpu, jobs) : 1;
                std::fprintf(stderr, "a CPU-bound loop does %.2f times the work in %d processes\n",
                             speedup, jobs);
                for (int cores : jobCounts) {
                    Run run;
                    run.People = people;
                    run.Jobs = cores;
                    run.Auto = automatic;
                    run.Layout = layout;
                    run.Number = n;
                    run.Speedup = speedup;
                    std::fprintf(stderr, "building %s (%d people, %s, %d cores, run %d)...\n",
                                 sdfPath.c_str(), people, layout.c_str(), cores, n);
                    runs.push_back(BuildInChild(sdfPath, run, cpu));
                    const Run& done = runs.back();
                    std::fprintf(
                        stderr, "  %.1f s CPU, %.1f s wall, %ld MB peak, floor %.2f s CPU\n",
                        done.Total.Cpu, done.Total.Wall, done.PeakKilobytes / 1024, done.Floor.Cpu);
                }
            }
        }
    }
    PrintTable(runs);
    PrintAims(runs);
    const fs::path report = fs::path(QV_BINARY_DIR) / "bench" / "whole-site.json";
    fs::create_directories(report.parent_path());
    std::ofstream(report) << Json(runs, cpu);
    std::printf("\nFigures written to %s\n", report.string().c_str());
    return std::all_of(runs.begin(), runs.end(), [](const Run& r) { return r.Completed; }) ? 0 : 1;
}
