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
// pages as a token until the parent's replay gives it. A chunk that would change state that is
// not journalled (exhibit files, exhibit pages, thumbnails, the exhibit galleries' list), that
// failed, or whose errors could reach the build's error limit is done again by the parent in
// its turn. A worker writes a chunk's files only once the parent has taken its journal.
class CQVPersonPagesParallel {
public:
    // The shared objects of the build the person pages change.
    struct Parts {
        CQVBuild* Build = nullptr;
        CQVPersonPages* Pages = nullptr;
        CGroupFile* PageFile = nullptr;
        CQVSiteSearch* Search = nullptr; // none when the site has no search data
        CTMGSiteIndex* SiteIndex = nullptr;
        CQVSourceLinks* SourceLinks = nullptr;
        // The hooks of the objects whose changes a worker cannot journal.
        std::vector<std::function<void()>*> Unjournalled;
        // The group folders of the pages, made before the workers start.
        std::function<void(int32_t page)> MakeGroupFolder;
    };

    CQVPersonPagesParallel(Parts parts, int32_t jobs, int32_t pagesPerChunk);
    ~CQVPersonPagesParallel();

    // Writes the rows' pages as CQVPersonPages::Run_Rows and Run_ClosePage would; how the walk
    // ended.
    CQVPersonPages::RowsEnd Run(const std::vector<CQVPersonPages::Row>& rows);

    // How many processes a build uses: QUORVEL_JOBS when set (1 writes in the build's own
    // process), else the cores this process may run on.
    static int32_t DefaultJobs();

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
    // A chunk's files, written once the parent has taken its journal.
    struct HeldChunk {
        std::vector<HeldFile> Files;
        int32_t PersonPages = 0;
    };
    class Journal;

    std::vector<Chunk> Cut(const std::vector<CQVPersonPages::Row>& rows) const;
    // In a worker.
    void StartWorker();
    std::string RunChunk(int32_t chunk);
    int32_t WriteChunk(int32_t chunk, std::string_view resolution);
    // In the parent.
    std::optional<std::string> Replay(std::string_view journal);
    bool WithinErrorLimit(int64_t errors) const;
    std::optional<int32_t> RunHere(int32_t chunk);

    Parts m_p;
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
    std::set<int32_t> m_citedInChunk;
    bool m_unjournalled = false; // the chunk reached state it cannot journal
};
