#pragma once

#include "tmg/IPickListDialog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CTMGDB;

// Lets the user find a person of the open TMG data set by name and hands back the person's
// reference ID. Every name of every person is kept in the pick list table beside the TMG
// tables (the project's file prefix, "Pick" and the data set ID, ".dbf", with its ".fpt"
// memos): built when it is missing or older than the person or name tables, opened as it is
// otherwise, and read into a list in memory sorted by its search key (the surname-first sort
// form in upper case and the birth date value). A project folder that cannot be written gets
// the list in memory alone. A search is a binary search in that list. The list lives as long
// as the object: the main window makes a fresh one when a site file is opened or its TMG
// project chosen anew, so later searches look at no file dates.
class CTMGPickList {
public:
    // One name of one person.
    struct Row {
        int32_t RefID = 0;
        bool Primary = false;
        int32_t Father = 0; // reference IDs, 0 when none
        int32_t Mother = 0;
        std::string PBirth; // TMG date values as the person table holds them
        std::string PDeath;
        std::string Living;
        std::string IndxName; // the search key
        std::string PickName; // surname first, as shown
    };
    struct SearchResult {
        std::vector<const Row*> Rows;
        bool MaxReached = false;
        // "N names found." with " Max reached." when the limit cut the list.
        std::string StatusText() const;
    };
    // Makes the search window the first time one is needed.
    using DialogFactory = std::function<std::unique_ptr<IPickListDialog>(CTMGPickList&)>;

    explicit CTMGPickList(DialogFactory makeDialog = {});
    ~CTMGPickList();
    CTMGPickList(const CTMGPickList&) = delete;
    CTMGPickList& operator=(const CTMGPickList&) = delete;

    // Makes the names of db's data set ready unless they are ready already: the pick list
    // table is opened, or built first when NeedsRebuild; db must be open. A failure is raised
    // (QVError), never turned into an empty list.
    void OpenOrBuild(CTMGDB& db);
    // The pick list table (".dbf") of db's project and data set, found without regard to
    // letter case.
    static std::string TableFile(const CTMGDB& db);
    // True when the table is missing or older than one of the person and name tables that
    // exist ("$", "N", "ND", "NPV", "NPT"); an equal time counts as up to date.
    static bool NeedsRebuild(const CTMGDB& db);
    bool IsBuilt() const { return m_built; }
    const std::vector<Row>& Rows() const { return m_rows; }

    // Makes the names ready when needed, shows the search window modally and returns the
    // chosen person's reference ID; 0 when the user cancelled, and 0 without a window when the
    // names or the window cannot be made ready. The first call's limit stays for the window's
    // life.
    int32_t Show(CTMGDB& db, int32_t maxNames);
    // The name of the person chosen by the last Show; "" when it was cancelled.
    const std::string& PickedName() const { return m_pickedName; }

    // The person's primary name as the search window shows it; "" when the list has no such
    // person.
    std::string NameOf(int32_t refId) const;
    // True when person descends from ancestor through the father and mother each person's
    // record names (the primary parents).
    bool DescendsFrom(int32_t ancestor, int32_t person) const;

    // "smith , john" -> "SMITH, JOHN": upper case, at most one comma-separated given part.
    static std::string SearchKey(std::string_view target);
    // The rows whose key begins with the key of target, in key order, at most maxNames of
    // them. A target of digits only lists the names of the person with that reference ID.
    SearchResult Search(std::string_view target, int32_t maxNames) const;

private:
    // Reads the names from the TMG tables and writes them as the pick list table.
    void Build(CTMGDB& db);
    void OpenExisting(CTMGDB& db);
    // Writes the rows (in name-table order) as the table, in the TMG tables' code page. A
    // folder that refuses them (read only, a share) leaves the list in memory only, and the
    // next opening of the project builds it again.
    static void CreateTable(const CTMGDB& db, const std::vector<Row>& rows, uint8_t languageDriver);
    // Takes rows as the list: sorted by search key, indexed by reference ID.
    void SetRows(std::vector<Row> rows);
    // The person's rows, the primary name's first; none when the list lacks the person.
    std::vector<const Row*> RowsOf(int32_t refId) const;

    DialogFactory m_makeDialog;
    std::unique_ptr<IPickListDialog> m_dialog;
    std::vector<Row> m_rows;
    std::vector<size_t> m_byRefID; // positions in m_rows, by reference ID
    bool m_built = false;
    std::string m_pickedName;
};
