#pragma once

#include "pages/CQVPersonPages.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CGroupFile;
class CQVBuild;
class CQVExhibitFiles;
class CQVExhibitList;
class CQVExhibitMarkup;
class CQVExhibits;
class CQVThumbnail;
class CQVSiteSearch;
class CQVSourceLinks;
class CTMGSiteIndex;

// Writes the person pages of a build with several worker processes, the pages of the same
// bytes as one process writes.
//
// The walk's pages are cut into chunks of whole pages. Each worker is a fork() of the build as
// it stands when the person pages begin, so it holds every table, loader, layout and script
// already made, and writes whole chunks on its own. What the pages change in the build's shared
// state (log lines and counters, the name index's rows, the search data, the source page of a
// source) does not go into the worker's copies: each such call goes into the chunk's journal,
// and the parent replays the journals in chunk order, so the shared state comes out as one
// process leaves it. A source's page depends on the chunks before, so it stands in a worker's
// pages as a token until the parent's replay gives it.
//
// Work done once for the whole build (an exhibit file copied, a thumbnail, an exhibit page, a
// missing file reported) is announced with what the pages show of it and what it logs, and its
// files are held (ISharedWork). The parent first checks every announcement of a journal
// against its own state (the name an exhibit file gets depends on the files before); then,
// replaying, it takes the work where no page before did it, and only then does the worker
// write that work's files. A chunk whose announcements disagree, that reached work that cannot
// be announced (a thumbnail or image page numbered over all pages), that failed, or whose
// errors could reach the build's error limit is done again by the parent in its turn. A worker
// writes a chunk's files only once the parent has taken its journal.
class CQVPersonPagesParallel {
public:
    // The shared objects of the build the person pages change, as the build's parts and its
    // exhibit writer hold them. The exhibit writer's objects do work for the whole build (files
    // copied, thumbnails, exhibit pages, missing files reported, gallery entries) that a worker
    // announces and the parent takes in page order. Any may be missing.
    struct SharedObjects {
        CTMGSiteIndex* SiteIndex = nullptr;
        CQVSourceLinks* SourceLinks = nullptr;
        CQVExhibitFiles* ExhibitFiles = nullptr;
        CQVThumbnail* Thumbnail = nullptr;
        CQVExhibitMarkup* ExhibitMarkup = nullptr;
        CQVExhibits* Exhibits = nullptr;
        CQVExhibitList* ExhibitList = nullptr;
    };

    // The person pages being written, with their file writer and search data.
    struct Parts {
        CQVBuild* Build = nullptr;
        CQVPersonPages* Pages = nullptr;
        CGroupFile* PageFile = nullptr;
        CQVSiteSearch* Search = nullptr; // none when the site has no search data
        // The number of processes was set (by the caller or QUORVEL_JOBS): it is used as it
        // is. Otherwise it is the most the work may take (see JobsForWork).
        bool JobsChosen = false;
        // Fills the lazy caches the pages read (names, parents) for the people given, once,
        // before the first page and the workers' fork: each worker would otherwise fill its
        // own.
        std::function<void(const std::vector<int32_t>& people)> Warm;
        SharedObjects Shared;
    };

    CQVPersonPagesParallel(Parts parts, int32_t jobs, int32_t pagesPerChunk);
    ~CQVPersonPagesParallel();

    // Writes the rows' pages as CQVPersonPages::Run_Rows and Run_ClosePage would; how the walk
    // ended.
    CQVPersonPages::RowsEnd Run(const std::vector<CQVPersonPages::Row>& rows);

    // How many processes a build uses: QUORVEL_JOBS when set (1 writes in the build's own
    // process), else the cores this process may run on.
    static int32_t DefaultJobs();
    // QUORVEL_JOBS when set.
    static std::optional<int32_t> JobsFromEnvironment();
    // How many worker processes pay for themselves: a worker costs the build CPU of its own
    // (its start, the pages it copies, the journals replayed), so a small site is written by
    // the build's own process alone and a middle one by a few workers; never more than the
    // cores that are free (cores less the running load other than the build itself).
    static int32_t JobsForWork(int64_t people, int32_t cores, double load);
    // The same under the machine's load of the last minute.
    static int32_t JobsForWorkNow(int64_t people, int32_t cores);
    // People a worker must have to write before one more is started.
    static constexpr int64_t PeoplePerWorker = 5000;

private:
    struct Chunk {
        std::size_t FirstRow = 0, EndRow = 0;
        int32_t PreviousPage = 0;
        bool FirstOfWalk = false;
    };
    struct HeldFile {
        std::filesystem::path Target;
        std::string Bytes;
    };
    // What an announced piece of work writes, if the parent takes it.
    struct HeldWork {
        std::vector<HeldFile> Files;
        std::vector<std::function<void()>> Writes;
    };
    // A chunk's files, written once the parent has taken its journal.
    struct HeldChunk {
        std::vector<HeldFile> Files;
        std::vector<HeldWork> Work; // by announcement
        int32_t PersonPages = 0;
    };
    class Journal;
    class SharedWork;
    struct ReplayState;

    std::vector<Chunk> Cut(const std::vector<CQVPersonPages::Row>& rows) const;
    // In a worker.
    void StartWorker();
    std::string RunChunk(int32_t chunk);
    int32_t WriteChunk(int32_t chunk, std::string_view resolution);
    // In the parent.
    std::optional<std::string> Replay(std::string_view journal);
    // Whether every announcement of the records agrees with the parent's state.
    bool Check(std::string_view records, std::map<std::string, std::string>& announced) const;
    // Whether an announcement agrees; first: no page before did the work.
    bool Agrees(char kind, const std::string& key, const std::string& result, bool& first) const;
    void Adopt(char kind, const std::string& key, const std::string& result);
    void ReplayRecords(std::string_view records, ReplayState& state, bool topLevel);
    bool WithinErrorLimit(int64_t errors) const;
    std::optional<int32_t> RunHere(int32_t chunk);

    Parts m_p;
    SharedObjects m_shared;
    int32_t m_jobs;
    int32_t m_pagesPerChunk;
    const std::vector<CQVPersonPages::Row>* m_rows = nullptr;
    std::vector<Chunk> m_chunks;
    bool m_stopped = false;
    std::string m_token; // marks a source's page number until the parent gives it
    // The worker's side.
    std::unique_ptr<Journal> m_journal;
    std::map<int32_t, HeldChunk> m_held;
    std::vector<HeldFile>* m_holding = nullptr;
    HeldWork* m_holdingWork = nullptr; // of the open announced work
    int32_t m_runningChunk = 0;
    std::set<int32_t> m_citedInChunk;
    std::set<int32_t> m_citedInWork; // by announced work, which may not count
    std::unique_ptr<SharedWork> m_work;
    bool m_unjournalled = false; // the chunk reached state it cannot journal
};
