#pragma once

#include "platform/xbase/DbfField.h"

#include <cstdint>
#include <string>

class CTMGDB;
class DbfCursor;

// The walk over the people of a project in the order of "Page Sizes.Person Page Sequence":
// the name table's surname order (primary names only count) or the person table in the order
// of an index. Page numbers are given and read along this same walk, so the people of one page
// follow each other; a sequence the people filter does not know is walked as it numbers it,
// in the default order. The walk's table is closed with the object.
class CQVPersonWalk {
public:
    CQVPersonWalk(CTMGDB& db, const std::string& sequence);
    ~CQVPersonWalk();
    CQVPersonWalk(const CQVPersonWalk&) = delete;
    CQVPersonWalk& operator=(const CQVPersonWalk&) = delete;

    // Moves to the first row (first true) or the next one; false at the end. Deleted rows are
    // passed over.
    bool Next();
    int32_t PerNo() const;
    // False for a row that stands for no page (a name row that is not the primary name).
    bool Counts() const;
    // False when the sequence is none of the known ones and the default order is walked.
    bool Known() const { return m_known; }

private:
    CTMGDB* m_db;
    std::string m_alias;
    DbfCursor* m_table = nullptr;
    DbfField m_perNo, m_primary, m_dsid;
    int32_t m_dataSet = 0;
    bool m_byName = false;
    bool m_known = true;
    bool m_started = false;
};
