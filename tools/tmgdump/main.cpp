// tmgdump: a developer's look into a TMG project.
//   tmgdump PROJECT.pjc                       version, data sets, tables with record counts
//   tmgdump PROJECT.pjc --table X --record N  the fields of one record of table X
//   tmgdump PROJECT.pjc --person N [--dataset D] one person with parents, names and events
#include "platform/xbase/DbfTable.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGDataSetLoader.h"
#include "tmg/TMGTableCatalogue.h"
#include "tmg/TMG_Utilities.h"
#include "tools/tmgdump/PersonDump.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

// Returns 2, the exit status for a wrong command line; failures with the project itself end with
// 1.
int Usage() {
    std::fprintf(stderr, "usage: tmgdump PROJECT.pjc [--table SUFFIX --record N | --person N "
                         "[--dataset D]]\n");
    return 2;
}

void PrintSummary(CTMGDB& db) {
    std::printf("TMG version %s (%s)\n", db.VersionString.c_str(), db.VersionInput.c_str());
    CTMGDataSetLoader sets;
    sets.OpenTable(db);
    bool found = false;
    std::printf("Data sets:\n");
    for (sets.MoveFirst(found); found;) {
        sets.MoveNext(found);
        if (found)
            std::printf("  %d: %s%s\n", sets.DSID, sets.DSName.c_str(),
                        sets.DSLocked ? " (locked)" : "");
    }
    std::printf("Tables:\n");
    for (const auto& entry : TMGTableCatalogue::Entries()) {
        // Each table gets a fresh alias and its own error handling, so one that cannot be opened
        // shows its error text in place of the record count and the list goes on.
        std::string alias = db.NewTempAlias();
        try {
            db.OpenTable(entry.Suffix, alias);
            std::printf("  %-4s %-32s %8u records\n", entry.Suffix, entry.Title,
                        db.GetTableHandle(alias).RecordCount());
            db.CloseTable(alias);
        } catch (const QVError& e) {
            std::printf("  %-4s %-32s %s\n", entry.Suffix, entry.Title, e.Description().c_str());
        }
    }
}

int PrintRecord(CTMGDB& db, const std::string& suffix, long recno) {
    db.OpenTable(suffix, "dump");
    DbfCursor& cursor = db.GetTableHandle("dump");
    // Numbers below 1 are refused before the cast, which would turn -1 into 4294967295. A number
    // the cursor cannot reach is answered with the table's record count.
    if (recno < 1 || !cursor.Go(static_cast<uint32_t>(recno))) {
        std::fprintf(stderr, "tmgdump: table %s has %u records\n", suffix.c_str(),
                     cursor.RecordCount());
        return 1;
    }
    // A deleted record is printed like any other and only marked in the heading.
    const DbfTable& table = cursor.Table();
    std::printf("%s record %ld of %u%s\n", suffix.c_str(), recno, cursor.RecordCount(),
                cursor.Deleted() ? " (deleted)" : "");
    for (size_t f = 0; f < table.Fields().size(); ++f) {
        const DbfFieldInfo& info = table.Fields()[f];
        std::printf("  %-10s %c %3u  %s\n", info.Name.c_str(), info.Type, info.Length,
                    table.Text(static_cast<uint32_t>(recno), static_cast<int>(f)).c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string pjc, suffix;
    // For recno and person, 0 means not asked for; dataset starts at -1 because 0 is accepted as a
    // data set number.
    long recno = 0, person = 0, dataset = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--table" && i + 1 < argc)
            suffix = argv[++i];
        else if (arg == "--record" && i + 1 < argc)
            recno = std::atol(argv[++i]);
        else if (arg == "--person" && i + 1 < argc)
            person = std::atol(argv[++i]);
        else if (arg == "--dataset" && i + 1 < argc)
            dataset = std::atol(argv[++i]);
        else if (pjc.empty())
            pjc = arg;
        else
            return Usage();
    }
    // A table and a record number go together: "--table N" alone compares false with true and ends
    // in the usage text, and so does "--table N --record x", since atol gives 0 for text that is
    // no number. A person cannot be combined with a table.
    if (pjc.empty() || suffix.empty() != (recno == 0) || (person != 0 && !suffix.empty()))
        return Usage();
    std::filesystem::path path(pjc);
    CTMGDB db;
    // For "data/demo__.pjc" the folder is "data" and the prefix "demo__". A bare file name has no
    // parent path, so the current folder is used.
    db.SetDataFolder(path.has_parent_path() ? path.parent_path().string() : ".");
    db.SetFilePrefix(path.stem().string());
    // Set before OpenDataset so that errors reported while opening reach stderr; main adds no text
    // of its own when opening fails.
    db.SetErrorReporter(
        [](const QVError& e) { std::fprintf(stderr, "tmgdump: %s\n", e.Description().c_str()); });
    if (!db.OpenDataset())
        return 1;
    try {
        if (!suffix.empty())
            return PrintRecord(db, suffix, recno);
        if (person != 0) {
            // Without --dataset, the first data set of the project.
            db.DSID = dataset >= 0 ? static_cast<int32_t>(dataset)
                                   : TMG_Utilities::ChooseDataset(
                                         db, [](const auto& sets) { return sets.front().second; });
            // DSID has to be set by now, because Write receives only db and the person number and
            // has no parameter for the data set.
            if (PersonDump::Write(db, static_cast<int32_t>(person), std::cout))
                return 0;
            std::fprintf(stderr, "tmgdump: no person %ld in data set %d\n", person, db.DSID);
            return 1;
        }
        PrintSummary(db);
        return 0;
    } catch (const QVError& e) {
        std::fprintf(stderr, "tmgdump: %s\n", e.Description().c_str());
        return 1;
    }
}
