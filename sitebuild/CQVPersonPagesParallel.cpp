/*
 * Writes the person pages in chunks of rows, in forked worker processes when more than one job is
 * worth it. Run writes the first chunk itself and leaves the others to CQVPageWorkers. In a
 * worker, StartWorker turns what the pages change for the whole build into journal records, and
 * RunChunk keeps the finished files in memory. The parent takes the journals in chunk order:
 * Replay first checks one whole, then applies it and answers with source page numbers and the
 * shared work that counts. With that answer WriteChunk puts the files in place; a refused chunk
 * goes to RunHere instead.
 */
#include "sitebuild/CQVPersonPagesParallel.h"

#include "foundation/CGroupFile.h"
#include "foundation/CLogHTML.h"
#include "foundation/ISharedWork.h"
#include "media/CQVThumbnail.h"
#include "pages/CQVExhibitFiles.h"
#include "pages/CQVExhibitList.h"
#include "pages/CQVExhibitMarkup.h"
#include "pages/CQVExhibits.h"
#include "pages/CQVSiteSearch.h"
#include "pages/CQVSourceLinks.h"
#include "pages/IBuildContext.h"
#include "platform/base/QVError.h"
#include "platform/base/WireReader.h"
#include "platform/base/WireWriter.h"
#include "sitebuild/CQVBuild.h"
#include "sitebuild/CQVBuildWorkers.h"
#include "sitebuild/CQVPageWorkers.h"
#include "sitebuild/ScriptErrorCounts.h"
#include "tmg/CTMGSiteIndex.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <sched.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The records of a chunk's journal, by their first byte, in the order the calls were made.
namespace Record {
// No record carries its length, so Check and ReplayRecords must read a record's fields in exactly
// the number, types and order in which the worker put them. A field added in one place has to be
// added in all three, or the reader takes the next bytes for something else.
constexpr char Log = 'L';
constexpr char Count = 'C';
constexpr char IndexRow = 'I';
constexpr char SearchKey = 'K';
constexpr char SearchRecord = 'S';
constexpr char SourceCited = 'Z';
constexpr char ScriptErrors = 'Y';
constexpr char Work = 'O';    // work announced: kind, key, result, its own records
constexpr char Uses = 'U';    // work announced for an earlier chunk used: kind, key, result
constexpr char Gallery = 'G'; // an exhibit for the galleries' list
} // namespace Record

// Thrown in a worker where a page would change state the journal cannot carry; not a
// std::exception, so the person entries' error handling lets it through.
struct Unjournalled {};

// Replaces every token in text by its page; false when a token is not whole or names a source
// not given (the text went somewhere the token does not survive).
bool Resolve(std::string& text, const std::string& token, const std::map<int32_t, int32_t>& pages) {
    // The result is built apart and moved into text only at the end, so a false return leaves text
    // as it was. With a token T and the pages {42: 7}, "aT42zb" becomes "a7b". T followed by no
    // digit, by more than ten digits or by anything but a closing z gives false.
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, from)) {
        std::size_t end = at + token.size();
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        if (end == at + token.size() || end - at - token.size() > 10 || end == text.size() ||
            text[end] != 'z')
            return false;
        const auto page = pages.find(std::atoi(text.c_str() + at + token.size()));
        if (page == pages.end())
            return false;
        out.append(text, from, at - from);
        out += std::to_string(page->second);
        from = end + 1;
    }
    // Each replacement moves from past a closing z, so it is still 0 only when text holds no token
    // at all and can stay as it is.
    if (from == 0)
        return true;
    out.append(text, from);
    text = std::move(out);
    return true;
}

// The search record's numbers of its chunk's own tables made the build's numbers.
std::string ResolveNumbers(std::string_view record, const std::vector<int32_t>& strings,
                           const std::vector<int32_t>& places) {
    std::string out;
    out.reserve(record.size());
    for (std::size_t pos = 0; pos < record.size();) {
        const char c = record[pos];
        // A marked number is the mark, one byte for the table, the decimal digits and the end
        // mark; other bytes are copied unchanged. With strings {40, 52}, a marked string number 1
        // comes out as 52.
        if (c != CQVSiteSearch::NumberMark) {
            out += c;
            ++pos;
            continue;
        }
        const std::size_t end = record.find(CQVSiteSearch::NumberEnd, pos);
        if (pos + 2 > record.size() || end == std::string_view::npos)
            throw QVError(-1, "A search record of a page worker is cut short",
                          "CQVPersonPagesParallel");
        const std::vector<int32_t>& numbers =
            record[pos + 1] == CQVSiteSearch::StringTable ? strings : places;
        // A negative number turns into a huge unsigned one here, so the range check below refuses
        // it as well.
        const auto local = static_cast<std::size_t>(
            std::atoll(std::string(record.substr(pos + 2, end - pos - 2)).c_str()));
        if (local >= numbers.size())
            throw QVError(-1, "A search record names a number its chunk never gave",
                          "CQVPersonPagesParallel");
        out += std::to_string(numbers[local]);
        pos = end + 1;
    }
    return out;
}

// A mark no page text holds by chance: the source pages' stand-in.
std::string NewToken() {
    // The device's values are mixed with the process number, so two builds running at once get
    // different tokens even if the device repeats itself.
    std::random_device device;
    std::mt19937_64 random((static_cast<uint64_t>(device()) << 32) ^ device() ^
                           static_cast<uint64_t>(getpid()));
    // The token is 18 characters: q, sixteen hex digits and n. The n keeps the random digits apart
    // from the source number that follows the token in a page.
    char text[24];
    std::snprintf(text, sizeof text, "q%016llxn", static_cast<unsigned long long>(random()));
    return text;
}

} // namespace

// A chunk's journal as the worker writes it. It starts with the number of errors the chunk
// logged, so that the parent can tell before replaying anything whether the chunk stays within
// the error limit.
class CQVPersonPagesParallel::Journal {
public:
    // Writes the byte that names the record; the caller chains the record's fields onto the writer
    // it gets back.
    WireWriter& Put(char record) { return m_out.Byte(record); }
    // Errors logged inside announced work count too, even if the parent later drops that work. The
    // count may therefore be too high but not too low, and at worst the parent runs a chunk it
    // could have taken.
    void CountError() { ++m_errors; }
    // The count goes in front as one Int, which Replay reads and then skips by its eight bytes.
    std::string Take() { return WireWriter().Int(m_errors).Take() + m_out.Take(); }
    // The records from here to EndWork belong to a piece of announced work.
    void BeginWork() { m_outer = std::exchange(m_out, WireWriter()); }
    // Gives the inner records back as bytes and makes the outer journal current again, so that the
    // caller can put those bytes into it as a field of the Work record.
    std::string EndWork() { return std::exchange(m_out, std::move(m_outer)).Take(); }

private:
    WireWriter m_out;
    // Room for one level only: a second BeginWork before EndWork would overwrite the chunk's outer
    // records. SharedWork::Begin refuses nested work and so keeps that from happening.
    WireWriter m_outer;
    int64_t m_errors = 0;
};

// The worker's side of the work done once for the build: announcements into the chunk's
// journal, the work's files into the chunk's held work.
class CQVPersonPagesParallel::SharedWork : public ISharedWork {
public:
    explicit SharedWork(CQVPersonPagesParallel& owner) : m_owner(owner) {}

    // Still true after a chunk when an exception left the work between Begin and End; RunChunk
    // looks at this to give up the chunk.
    bool Open() const { return m_open; }
    // A new chunk: no work is open.
    void Reset() { m_open = false; }

    void Begin(char kind, std::string_view key) override {
        if (m_open)
            Refuse();
        m_open = true;
        m_kind = kind;
        m_key = key;
        // Kept so that End can forget what the work cites. If source 5 was cited before and the
        // work cites 5 and 9, only 9 is recorded inside it. Afterwards the set is {5} again, so a
        // later page citing 9 records it once more, and its page number reaches the worker even
        // when the work is dropped.
        m_citedBefore = m_owner.m_citedInChunk;
        m_owner.m_journal->BeginWork();
        // Each Begin adds one entry to the chunk's held work, so an entry's index equals the
        // number the parent gives the matching announcement. The pointer is good until the next
        // entry is added, which cannot happen while this work is open.
        m_owner.m_holdingWork = &m_owner.m_held[m_owner.m_runningChunk].Work.emplace_back();
    }
    void End(std::string_view result) override {
        if (!m_open)
            Refuse();
        m_open = false;
        m_owner.m_holdingWork = nullptr;
        // The sources the work cited are cited again by the pages after it, where the work
        // may not count.
        m_owner.m_citedInWork.insert(m_owner.m_citedInChunk.begin(), m_owner.m_citedInChunk.end());
        m_owner.m_citedInChunk = std::move(m_citedBefore);
        // The inner records have to be taken out first: until EndWork has run, a Put would land
        // inside the work's own records instead of the chunk's.
        const std::string records = m_owner.m_journal->EndWork();
        m_owner.m_journal->Put(Record::Work).Byte(m_kind).Text(m_key).Text(result).Text(records);
    }
    void Uses(char kind, std::string_view key, std::string_view result) override {
        // Carries no records of its own. The parent only compares the result with what it knows,
        // and refuses the chunk when the two differ.
        m_owner.m_journal->Put(Record::Uses).Byte(kind).Text(key).Text(result);
    }
    void Hold(std::function<void()> write) override {
        if (!m_open)
            Refuse();
        // The write runs in WriteChunk, and only if the parent counts this work; otherwise it is
        // dropped with the chunk.
        m_owner.m_holdingWork->Writes.push_back(std::move(write));
    }
    [[noreturn]] void Refuse() override {
        // The flag is set before the throw because code between here and RunChunk may catch the
        // exception; RunChunk then still sees that the chunk must not be taken.
        m_owner.m_unjournalled = true;
        throw Unjournalled{};
    }

private:
    CQVPersonPagesParallel& m_owner;
    bool m_open = false;
    char m_kind = 0;
    std::string m_key;
    std::set<int32_t> m_citedBefore;
};

// What the parent gathers while it replays a journal.
struct CQVPersonPagesParallel::ReplayState {
    // The build's numbers for the chunk's search keys, in the order the keys were recorded; the
    // position is the number the worker used for the key.
    std::vector<int32_t> Strings;
    std::vector<int32_t> Places;
    std::map<int32_t, int32_t> SourcePages;
    WireWriter Sources;             // source, page
    // Only announcements at the top level of the journal are listed, since those are the ones the
    // worker holds files for.
    std::vector<int32_t> TakenWork; // the announcements whose work counts, by number
    int32_t Announcements = 0;
};

// The token is made here, before any fork, so the parent and all its workers use the same one. At
// least one page goes into a chunk, whatever the caller asks for.
CQVPersonPagesParallel::CQVPersonPagesParallel(Parts parts, int32_t jobs, int32_t pagesPerChunk)
    : m_p(parts), m_shared(m_p.Shared), m_jobs(jobs), m_pagesPerChunk(std::max(pagesPerChunk, 1)),
      m_token(NewToken()) {}

CQVPersonPagesParallel::~CQVPersonPagesParallel() = default;

// An unset or empty variable gives nothing, which leaves the choice to the caller. Text that is
// not a number reads as 0 and is raised to 1.
std::optional<int32_t> CQVPersonPagesParallel::JobsFromEnvironment() {
    if (const char* jobs = std::getenv("QUORVEL_JOBS"); jobs && *jobs)
        return std::clamp(std::atoi(jobs), 1, 256);
    return std::nullopt;
}

// The load beyond 1.0 counts as cores in use by others. With 8 cores and a load of 3.2, 2.2 are
// busy, and 8 - 2.2 + 0.5 = 6.3 is cut to 6 free cores, the added half making the cut a rounding.
// The workers are then as many as the people call for, from 1 to 6; fewer people than
// PeoplePerWorker divide to 0 and give 1.
int32_t CQVPersonPagesParallel::JobsForWork(int64_t people, int32_t cores, double load) {
    const double busy = std::max(0.0, load - 1.0);
    const auto free = static_cast<int64_t>(std::max(1.0, cores - busy + 0.5));
    return static_cast<int32_t>(std::clamp<int64_t>(people / PeoplePerWorker, 1, free));
}

int32_t CQVPersonPagesParallel::JobsForWorkNow(int64_t people, int32_t cores) {
    double load = 0;
    // Where the system tells no load, the machine counts as idle and only the cores and the people
    // limit the jobs.
    if (getloadavg(&load, 1) != 1)
        load = 0;
    return JobsForWork(people, cores, load);
}

int32_t CQVPersonPagesParallel::DefaultJobs() {
    if (std::optional<int32_t> jobs = JobsFromEnvironment())
        return *jobs;
    // The affinity mask counts the processors this process may run on, which can be fewer than the
    // machine has. If the call fails, the processors online are counted instead, and a failure
    // there still gives 1.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return static_cast<int32_t>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

// Chunks cover all rows without a gap and never split a page, provided the rows of a page stand
// together. With two pages to a chunk and rows on pages 1, 1, 0, 2, 3, 4, 5, the chunks are rows
// 0-3, 4-5 and 6. Rows without a page (0 or less) start nothing and stay in the chunk around them.
// When no row has a page the result is empty.
std::vector<CQVPersonPagesParallel::Chunk>
CQVPersonPagesParallel::Cut(const std::vector<CQVPersonPages::Row>& rows) const {
    std::vector<Chunk> chunks;
    int32_t lastPage = 0;
    int32_t pagesInChunk = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const int32_t page = rows[row].Page;
        if (page <= 0 || page == lastPage)
            continue;
        // A chunk starts with a page's first person.
        if (chunks.empty() || pagesInChunk == m_pagesPerChunk) {
            if (!chunks.empty())
                chunks.back().EndRow = row;
            Chunk chunk;
            // The first chunk begins at row 0 even when the first page comes later, so leading
            // rows without a page are still run.
            chunk.FirstRow = chunks.empty() ? 0 : row;
            // The page before the chunk, 0 for the first. Run_StartChunk gets it because a worker
            // has not written the chunks in between.
            chunk.PreviousPage = lastPage;
            chunk.FirstOfWalk = chunks.empty();
            chunks.push_back(chunk);
            pagesInChunk = 0;
        }
        ++pagesInChunk;
        lastPage = page;
    }
    if (!chunks.empty())
        chunks.back().EndRow = rows.size();
    return chunks;
}

CQVPersonPages::RowsEnd CQVPersonPagesParallel::Run(const std::vector<CQVPersonPages::Row>& rows) {
    CQVPersonPages& pages = *m_p.Pages;
    // Only a pointer to the caller's rows is kept, and the chunks hold indexes into them, so the
    // rows must stay unchanged until Run returns.
    m_rows = &rows;
    std::vector<int32_t> people;
    for (const CQVPersonPages::Row& row : rows)
        if (row.Page > 0)
            people.push_back(row.PerNo);
    if (!m_p.JobsChosen)
        m_jobs = JobsForWorkNow(static_cast<int64_t>(people.size()), m_jobs);
    // One process writes every page as one chunk.
    if (m_jobs <= 1)
        m_pagesPerChunk = std::numeric_limits<int32_t>::max();
    m_chunks = Cut(rows);
    // The caches fill while the writers the steps before started beside still run; the first
    // page waits for what they logged.
    if (m_chunks.size() > 1 && m_p.Warm)
        m_p.Warm(people);
    m_p.Build->Workers().WrittenBeside_TakeIn();
    if (m_chunks.empty())
        return pages.Run_Rows(rows, 0, rows.size());
    // The first chunk (with the first page, dumped as it is) is written here before the workers
    // start: they begin with the head text and the search data's start made.
    if (!RunHere(0))
        return m_stopped ? CQVPersonPages::RowsEnd::Stopped : CQVPersonPages::RowsEnd::ErrorLimit;
    if (m_chunks.size() == 1)
        return CQVPersonPages::RowsEnd::Done;
    // Workers find every group folder there, so none of them makes one.
    for (const Chunk& chunk : m_chunks)
        for (std::size_t row = chunk.FirstRow; row < chunk.EndRow; ++row)
            if (rows[row].Page > 0)
                pages.MakeGroupFolder(rows[row].Page);
    // A fork copies unwritten stdio buffers too. Emptying them first keeps a worker from writing
    // the same buffered output a second time.
    std::fflush(nullptr);

    // The workers' chunks are the chunks after the first.
    CQVPageWorkers::Work work;
    // CQVPageWorkers numbers its chunks from 0, while m_chunks[0] is already written. The
    // functions below therefore add 1: its chunk 0 is m_chunks[1].
    work.Chunks = static_cast<int32_t>(m_chunks.size()) - 1;
    work.Jobs = std::min<int32_t>(m_jobs, work.Chunks);
    work.StartWorker = [this](CQVPageWorkers::Worker&) { StartWorker(); };
    work.RunChunk = [this](int32_t chunk, CQVPageWorkers::Worker&) { return RunChunk(chunk + 1); };
    work.WriteChunk = [this](int32_t chunk, std::string_view resolution) {
        return WriteChunk(chunk + 1, resolution);
    };
    // Forgetting the held chunk is enough to undo it, because none of its held files has been
    // written yet.
    work.DiscardChunk = [this](int32_t chunk) { m_held.erase(chunk + 1); };
    work.Replay = [this](int32_t, std::string_view journal) { return Replay(journal); };
    work.RunHere = [this](int32_t chunk) { return RunHere(chunk + 1); };
    // The chunks need nothing from the parent while they run, so a question can only be a mistake
    // and ends the run with an error.
    work.Answer = [](std::string_view) -> std::string {
        throw QVError(-1, "A page worker asked what no worker asks", "CQVPersonPagesParallel");
    };
    CQVBuild& build = *m_p.Build;
    build.Workers().PersonPageWorkers = work.Jobs;
    const int32_t total = pages.PageCount();
    // PagesWritten counts the pages the parent wrote, and written those of the workers, which are
    // added to the pages' own count only after the run. The sum therefore counts no page twice.
    work.Poll = [&build, &pages, total](int32_t written) {
        build.Status_Show("Person page " +
                              std::to_string(std::min(pages.PagesWritten() + written, total)) +
                              " of " + std::to_string(total),
                          false);
        return build.PumpEvents();
    };
    const CQVPageWorkers::Outcome outcome = CQVPageWorkers::Run(work);
    pages.AddPagesWritten(outcome.PagesWritten);
    build.Workers().WorkerPages += outcome.PagesWritten;
    // A stop during a chunk the parent runs itself comes back from RunHere as nothing, just as the
    // error limit does. m_stopped tells the two apart, so it has to be looked at before
    // LimitReached.
    if (outcome.Stopped || m_stopped)
        return CQVPersonPages::RowsEnd::Stopped;
    if (outcome.LimitReached)
        return CQVPersonPages::RowsEnd::ErrorLimit;
    return CQVPersonPages::RowsEnd::Done;
}

// ---- the worker

void CQVPersonPagesParallel::StartWorker() {
    CQVBuild& build = *m_p.Build;
    // This and the recorders below are set once in each worker and reach the journal through the
    // member at each call, so they go on working when RunChunk puts a new journal there for the
    // next chunk.
    build.Workers().Worker_Begin([this](int32_t counter, int32_t pages) {
        m_journal->Put(Record::Count).Int(counter).Int(pages);
    });
    if (CLogHTML* log = build.Log_Get())
        log->SetRecorder([this](CLogHTML::Entry entry, std::string_view text, int32_t value) {
            if (entry == CLogHTML::Entry::Error)
                m_journal->CountError();
            m_journal->Put(Record::Log).Int(static_cast<int>(entry)).Text(text).Int(value);
        });
    m_work = std::make_unique<SharedWork>(*this);
    // Announced work may not count: only records that can be left out stay inside it.
    auto outsideWork = [this] {
        // The parent leaves out the inner records of work it already has. An index row or search
        // record lost that way would be missing from the site, so a chunk that makes one inside
        // work is given up.
        if (m_work->Open())
            m_work->Refuse();
    };
    if (m_shared.SiteIndex)
        m_shared.SiteIndex->SetRecorder(
            [this, outsideWork](int16_t type, int32_t perNo, int32_t recNo, std::string_view key) {
                outsideWork();
                m_journal->Put(Record::IndexRow).Int(type).Int(perNo).Int(recNo).Text(key);
            });
    if (m_p.Search) {
        CQVSiteSearch::Recorder recorder;
        // A key's local number is its place among the recorded keys of its table. If a key were
        // dropped with its work, the numbers after it would all point one place too far.
        recorder.NewKey = [this, outsideWork](char table, const std::string& key) {
            outsideWork();
            m_journal->Put(Record::SearchKey).Byte(table).Text(key);
        };
        recorder.Record = [this, outsideWork](const std::string& record, int32_t refId,
                                              const std::vector<int32_t>& relatives) {
            outsideWork();
            WireWriter& out = m_journal->Put(Record::SearchRecord);
            out.Text(record).Int(refId).Int(static_cast<int64_t>(relatives.size()));
            for (int32_t relative : relatives)
                out.Int(relative);
        };
        m_p.Search->SetRecorder(std::move(recorder));
    }
    if (m_shared.SourceLinks)
        m_shared.SourceLinks->SetDeferred(m_token, [this](int32_t sourceID) {
            // The pages hold the token and the source's number instead of a page number. One
            // record for each source is enough for the parent to assign the page, so repeated
            // citations add nothing.
            if (m_citedInChunk.insert(sourceID).second)
                m_journal->Put(Record::SourceCited).Int(sourceID);
        });
    if (m_shared.ExhibitFiles)
        m_shared.ExhibitFiles->Share = m_work.get();
    if (m_shared.Thumbnail)
        m_shared.Thumbnail->Share = m_work.get();
    if (m_shared.ExhibitMarkup) {
        m_shared.ExhibitMarkup->Share = m_work.get();
        m_shared.ExhibitMarkup->HoldPage = [this](const fs::path& target, std::string bytes) {
            // A page made outside announced work has no held work to belong to: m_holdingWork is
            // null then.
            if (!m_work->Open())
                m_work->Refuse();
            m_holdingWork->Files.push_back({target, std::move(bytes)});
        };
    }
    if (m_shared.Exhibits)
        m_shared.Exhibits->Share = m_work.get();
    if (m_shared.ExhibitList)
        m_shared.ExhibitList->Share = [this](const CQVExhibitListItem& item) {
            // Allowed inside announced work as well, where the item is left out together with the
            // work when the parent already has it.
            m_journal->Put(Record::Gallery)
                .Int(item.ItemType)
                .Int(item.RecNo)
                .Int(item.ExhType)
                .Text(item.RLType)
                .Text(item.Caption)
                .Text(item.FileName)
                .Text(item.Link)
                .Text(item.Topic);
        };
    m_p.PageFile->SetCapture([this](const fs::path& target, std::string bytes) {
        m_holding->push_back({target, std::move(bytes)});
    });
    // Search text is written by the parent, when it replays the search records in chunk order.
    m_p.Pages->DetachSearchFile();
}

std::string CQVPersonPagesParallel::RunChunk(int32_t chunk) {
    const Chunk& c = m_chunks[static_cast<std::size_t>(chunk)];
    m_journal = std::make_unique<Journal>();
    HeldChunk& held = m_held[chunk];
    // Clears whatever an earlier try may have left under this number, so the indexes of the held
    // work start at 0 as the parent's do.
    held = HeldChunk();
    m_holding = &held.Files;
    m_holdingWork = nullptr;
    m_runningChunk = chunk;
    m_work->Reset();
    m_citedInChunk.clear();
    m_citedInWork.clear();
    m_unjournalled = false;
    // The local numbers have to start over with each chunk, because the parent resolves them with
    // tables that begin empty for each journal.
    if (m_p.Search)
        m_p.Search->ForgetLocalNumbers();
    CQVBuild& build = *m_p.Build;
    // The worker's counts run on from chunk to chunk, and began with the parent's at the fork.
    // Only the difference from this point goes into the journal, or the parent would add the same
    // errors again.
    const ScriptErrorCounts scriptErrors = ScriptErrorCounts::Of(build);
    CQVPersonPages& pages = *m_p.Pages;
    const int32_t pagesBefore = pages.PagesWritten();
    CQVPersonPages::RowsEnd end = CQVPersonPages::RowsEnd::Done;
    try {
        pages.Run_StartChunk(c.PreviousPage, c.FirstOfWalk);
        end = pages.Run_Rows(*m_rows, c.FirstRow, c.EndRow);
        // A chunk that was refused or ended early is thrown away below, so its last page is not
        // closed.
        if (!m_unjournalled && end == CQVPersonPages::RowsEnd::Done)
            pages.Run_ClosePage();
    } catch (const Unjournalled&) {
        m_unjournalled = true;
    }
    // Work that an error broke off before it ended.
    if (m_work->Open())
        m_unjournalled = true;
    // A stop or the error limit is not decided in a worker: the parent runs the chunk itself and
    // ends the walk at the right place.
    if (m_unjournalled || end != CQVPersonPages::RowsEnd::Done) {
        m_held.erase(chunk);
        throw QVError(-1, "The chunk is written by the build's main process", "RunChunk");
    }
    held.PersonPages = pages.PagesWritten() - pagesBefore;
    ScriptErrorCounts::WriteSince(build, scriptErrors, m_journal->Put(Record::ScriptErrors));
    // Every token in the files must come out whole, or the parent does the chunk itself.
    std::map<int32_t, int32_t> check;
    // The real pages are not known before the parent replays, so 1 takes the place of each. The
    // test resolves a copy, as the held bytes must keep their tokens for WriteChunk.
    for (const std::set<int32_t>* cited : {&m_citedInChunk, &m_citedInWork})
        for (int32_t source : *cited)
            check[source] = 1;
    std::vector<const HeldFile*> files;
    for (const HeldFile& file : held.Files)
        files.push_back(&file);
    for (const HeldWork& work : held.Work)
        for (const HeldFile& file : work.Files)
            files.push_back(&file);
    for (const HeldFile* file : files) {
        std::string copy = file->Bytes;
        if (!Resolve(copy, m_token, check)) {
            m_held.erase(chunk);
            throw QVError(-1, "A source link did not come through whole", "RunChunk");
        }
    }
    return m_journal->Take();
}

int32_t CQVPersonPagesParallel::WriteChunk(int32_t chunk, std::string_view resolution) {
    std::map<int32_t, int32_t> pages;
    WireReader in(resolution);
    // The resolution is a count, that many pairs of source and page, and then the numbers of the
    // work to write up to the end. The numbers 1, 5, 12, 0, 2 mean that source 5 has page 12 and
    // that work 0 and 2 are written; work 1 was done elsewhere and is left out.
    for (int64_t n = in.Int(); n > 0; --n) {
        const int32_t source = in.Int32();
        pages[source] = in.Int32();
    }
    auto held = m_held.find(chunk);
    if (held == m_held.end())
        throw QVError(-1, "A page worker was told to write a chunk it does not hold", "WriteChunk");
    auto write = [&](HeldFile& file) {
        Resolve(file.Bytes, m_token, pages);
        CGroupFile::PutInPlace(file.Target, file.Bytes);
    };
    // The work this chunk announced first of all pages.
    std::vector<HeldWork>& work = held->second.Work;
    while (!in.AtEnd()) {
        // A negative number becomes a huge one in the cast and fails the test that follows.
        const auto taken = static_cast<std::size_t>(in.Int());
        if (taken >= work.size())
            throw QVError(-1, "A page worker was told to write work it did not announce",
                          "WriteChunk");
        for (HeldFile& file : work[taken].Files)
            write(file);
        for (const std::function<void()>& writeWork : work[taken].Writes)
            writeWork();
    }
    for (HeldFile& file : held->second.Files)
        write(file);
    // Read before the erase, which destroys the held chunk.
    const int32_t written = held->second.PersonPages;
    m_held.erase(held);
    return written;
}

// ---- the parent

bool CQVPersonPagesParallel::WithinErrorLimit(int64_t errors) const {
    // A chunk that might reach the error limit is done by the parent, which stops where one
    // process stops.
    const CLogHTML* log = m_p.Build->Log_Get();
    // The sum may reach the limit but not pass it. Without a log there is nothing to count, and
    // the chunk is within it.
    return !log || log->Errors() + errors <= CQVBuild::ErrorLimit;
}

std::optional<std::string> CQVPersonPagesParallel::Replay(std::string_view journal) {
    WireReader in(journal);
    if (!WithinErrorLimit(in.Int()))
        return std::nullopt;
    const std::string_view records = journal.substr(sizeof(int64_t));
    std::map<std::string, std::string> announced;
    // Check changes nothing in the build, so up to here the chunk can still be refused and run
    // again. Once ReplayRecords has begun there is no way back, which is why the whole journal is
    // checked before its first record is applied.
    if (!Check(records, announced))
        return std::nullopt;
    ReplayState state;
    ReplayRecords(records, state, true);
    WireWriter resolution;
    // SourcePages and Sources grow together in ReplayRecords, so this count matches the pairs that
    // follow; WriteChunk relies on it to find where the work numbers begin.
    resolution.Int(static_cast<int64_t>(state.SourcePages.size()));
    std::string bytes = resolution.Take() + state.Sources.Take();
    for (int32_t taken : state.TakenWork)
        bytes += WireWriter().Int(taken).Take();
    return bytes;
}

// Tells whether the worker's result fits what the parent knows of this work. On true, first says
// whether the parent has yet to adopt it. An unknown kind, or a kind whose object this build does
// not have, gives false, so the chunk is refused before Adopt could use a null pointer.
bool CQVPersonPagesParallel::Agrees(char kind, const std::string& key, const std::string& result,
                                    bool& first) const {
    first = true;
    switch (kind) {
    case 'F':
        return m_shared.ExhibitFiles && m_shared.ExhibitFiles->Agrees(key, result, first);
    case 'T':
        return m_shared.Thumbnail && m_shared.Thumbnail->Agrees(key, result, first);
    case 'P':
        return m_shared.ExhibitMarkup && m_shared.ExhibitMarkup->Agrees(key, first);
    case 'M':
        return m_shared.Exhibits && m_shared.Exhibits->Agrees(std::atoi(key.c_str()), first);
    default:
        return false;
    }
}

// Called only for work that Check has let through, which is why the objects are used without a
// test for null.
void CQVPersonPagesParallel::Adopt(char kind, const std::string& key, const std::string& result) {
    switch (kind) {
    case 'F':
        m_shared.ExhibitFiles->Adopt(key, result);
        break;
    case 'T':
        m_shared.Thumbnail->Adopt(key, result);
        break;
    case 'P':
        m_shared.ExhibitMarkup->Adopt(key);
        break;
    case 'M':
        m_shared.Exhibits->Adopt(std::atoi(key.c_str()));
        break;
    default:
        break;
    }
}

bool CQVPersonPagesParallel::Check(std::string_view records,
                                   std::map<std::string, std::string>& announced) const {
    WireReader in(records);
    while (!in.AtEnd()) {
        switch (in.Byte()) {
        case Record::Log:
            // The comma operator runs from left to right, so these reads skip the fields in their
            // written order.
            in.Int(), in.Text(), in.Int();
            break;
        case Record::Count:
            in.Int(), in.Int();
            break;
        case Record::IndexRow:
            in.Int(), in.Int(), in.Int(), in.Text();
            break;
        case Record::SearchKey:
            in.Byte(), in.Text();
            break;
        case Record::SearchRecord:
            in.Text(), in.Int();
            for (int64_t n = in.Int(); n > 0; --n)
                in.Int();
            break;
        case Record::SourceCited:
            in.Int();
            break;
        case Record::ScriptErrors:
            in.Int(), in.Int();
            break;
        case Record::Gallery:
            in.Int(), in.Int(), in.Int();
            for (int n = 0; n < 5; ++n)
                in.Text();
            break;
        case Record::Work: {
            const char kind = in.Byte();
            // Kind and key become one map key, so the same key under two kinds stays two pieces of
            // work.
            const std::string key = kind + std::string(in.Text());
            const std::string result(in.Text());
            const std::string_view inner = in.Text();
            bool first = false;
            if (!Agrees(kind, key.substr(1), result, first))
                return false;
            announced[key] = result;
            // The inner records are checked only if they would be replayed. Those of work the
            // parent already has are dropped, so they cannot spoil the chunk.
            if (first && !Check(inner, announced))
                return false;
            break;
        }
        case Record::Uses: {
            const char kind = in.Byte();
            const std::string key = kind + std::string(in.Text());
            const std::string result(in.Text());
            // Work of this chunk, or of an earlier one the parent has taken as announced.
            if (auto same = announced.find(key); same != announced.end()) {
                // The worker announced this work earlier in the same journal, which the parent has
                // not adopted yet, so the result is compared with the announcement and not with
                // the parent's objects.
                if (same->second != result)
                    return false;
                break;
            }
            bool first = false;
            // Here first means that the parent never took the work, for example because the chunk
            // that announced it was refused. This chunk holds no files for it, so it cannot be
            // taken either.
            if (!Agrees(kind, key.substr(1), result, first) || first)
                return false;
            break;
        }
        default:
            throw QVError(-1, "A page worker's journal holds an unknown record",
                          "CQVPersonPagesParallel");
        }
    }
    return true;
}

void CQVPersonPagesParallel::ReplayRecords(std::string_view records, ReplayState& state,
                                           bool topLevel) {
    CQVBuild& build = *m_p.Build;
    CLogHTML* log = build.Log_Get();
    WireReader in(records);
    while (!in.AtEnd()) {
        switch (in.Byte()) {
        case Record::Log: {
            const auto entry = static_cast<CLogHTML::Entry>(in.Int());
            std::string text(in.Text());
            const int32_t value = in.Int32();
            // The sources a text may name were recorded before it, so their pages are already in
            // SourcePages when the line is reached.
            Resolve(text, m_token, state.SourcePages);
            if (log)
                log->Replay(entry, text, value);
            break;
        }
        case Record::Count: {
            // Read into a variable first: C++ does not fix the order in which arguments are
            // evaluated, and two reads in one call could swap the fields. The index row below is
            // read the same way.
            const int32_t counter = in.Int32();
            build.CountPages(static_cast<IBuildContext::Counter>(counter), in.Int32());
            break;
        }
        case Record::IndexRow: {
            const auto type = static_cast<int16_t>(in.Int());
            const int32_t perNo = in.Int32();
            const int32_t recNo = in.Int32();
            m_shared.SiteIndex->AppendEncoded(type, perNo, recNo, in.Text());
            break;
        }
        case Record::SearchKey: {
            const char table = in.Byte();
            // NumberOf gives the build's number for the key. If the worker's third new string gets
            // 118, Strings[2] is 118, and ResolveNumbers turns the worker's 2 into it.
            const std::string key(in.Text());
            (table == CQVSiteSearch::StringTable ? state.Strings : state.Places)
                .push_back(m_p.Search->NumberOf(table, key));
            break;
        }
        case Record::SearchRecord: {
            const std::string record = ResolveNumbers(in.Text(), state.Strings, state.Places);
            const int32_t refId = in.Int32();
            std::vector<int32_t> relatives(static_cast<std::size_t>(in.Int()));
            for (int32_t& relative : relatives)
                relative = in.Int32();
            m_p.Search->ReplayRecord(record, refId, relatives);
            m_p.Pages->WriteSearchText(std::string(m_p.Search->Output().Text()));
            // Emptied after each record, or the next one would write this text again.
            m_p.Search->Output().Clear();
            break;
        }
        case Record::SourceCited: {
            const int32_t source = in.Int32();
            const int32_t page = m_shared.SourceLinks->SourcePage_Assign(source);
            // A source can be recorded twice, inside work that counts and again after it. Only the
            // first adds a pair, which keeps Sources as long as SourcePages.
            if (state.SourcePages.emplace(source, page).second)
                state.Sources.Int(source).Int(page);
            break;
        }
        case Record::ScriptErrors:
            ScriptErrorCounts::AddFrom(build, in);
            break;
        case Record::Gallery: {
            CQVExhibitListItem item;
            item.ItemType = in.Int32();
            item.RecNo = in.Int32();
            item.ExhType = in.Int32();
            item.RLType = in.Text();
            item.Caption = in.Text();
            item.FileName = in.Text();
            item.Link = in.Text();
            item.Topic = in.Text();
            // The fields are read whether or not there is a list, because the reader must stand at
            // the next record afterwards.
            if (m_shared.ExhibitList)
                m_shared.ExhibitList->AddItem(std::move(item));
            break;
        }
        case Record::Work: {
            const char kind = in.Byte();
            const std::string key(in.Text());
            const std::string result(in.Text());
            const std::string_view inner = in.Text();
            // The number goes up for each top-level announcement, counted or not, to stay in step
            // with the worker's held work. If the second of three is already known to the parent,
            // TakenWork becomes 0 and 2.
            const int32_t number = state.Announcements;
            if (topLevel)
                ++state.Announcements;
            bool first = false;
            // Asked again because the records replayed since Check may have adopted work; only
            // first matters now, as Check has already tested the result.
            Agrees(kind, key, result, first);
            if (!first)
                break;
            Adopt(kind, key, result);
            if (kind == 'P')
                ++build.Workers().WorkerExhibitPages;
            // The work's records are replayed at the place of its announcement, so log lines and
            // source pages keep their order. Being inside, they do not count as announcements of
            // the chunk.
            ReplayRecords(inner, state, false);
            if (topLevel)
                state.TakenWork.push_back(number);
            break;
        }
        case Record::Uses:
            // Check has already compared the result, so the fields are only skipped.
            in.Byte(), in.Text(), in.Text();
            break;
        default:
            throw QVError(-1, "A page worker's journal holds an unknown record",
                          "CQVPersonPagesParallel");
        }
    }
}

// Used for the first chunk and for each chunk the parent has to do itself. No recorder is set in
// this process, so the pages change the build's state directly and write their own files.
std::optional<int32_t> CQVPersonPagesParallel::RunHere(int32_t chunk) {
    const Chunk& c = m_chunks[static_cast<std::size_t>(chunk)];
    CQVPersonPages& pages = *m_p.Pages;
    pages.Run_StartChunk(c.PreviousPage, c.FirstOfWalk);
    const CQVPersonPages::RowsEnd end = pages.Run_Rows(*m_rows, c.FirstRow, c.EndRow);
    // The last page is closed even when the walk ended early, as these pages are kept, unlike
    // those of a refused chunk in a worker.
    pages.Run_ClosePage();
    if (end == CQVPersonPages::RowsEnd::Stopped)
        m_stopped = true;
    // Nothing ends the walk, be it a stop or the error limit; m_stopped lets Run tell which it
    // was.
    if (end != CQVPersonPages::RowsEnd::Done)
        return std::nullopt;
    return 0; // counted by the pages themselves
}
