/*
 * Two walks over the people fill a table from person number to page number; until Number has run,
 * PersonPage answers 0 for everybody.
 */
#include "build/CQVAllPeopleFilter.h"

#include "build/CQVPersonWalk.h"
#include "tmg/CTMGDB.h"

#include <algorithm>

void CQVAllPeopleFilter::Number(CTMGDB& db, const std::string& sequence, int32_t peoplePerPage) {
    m_pageOf.clear();
    m_pages = 0;
    m_people = 0;
    m_highValue = 0;
    peoplePerPage = std::max(peoplePerPage, 1);
    {
        // The highest person number, from the person table whatever the sequence.
        CQVPersonWalk all(db, "By TMG ID");
        while (all.Next())
            m_highValue = std::max(m_highValue, all.PerNo());
    }
    m_pageOf.assign(static_cast<std::size_t>(m_highValue) + 1, 0);
    CQVPersonWalk walk(db, sequence);
    if (!walk.Known())
        return;
    while (walk.Next()) {
        const int32_t perNo = walk.PerNo();
        // A page already set means the person was met earlier in the walk: he keeps that page and
        // is not counted twice.
        if (!walk.Counts() || perNo < 1 || perNo > m_highValue || m_pageOf[perNo] != 0)
            continue;
        // With 3 people to a page, counts 0 to 2 give page 1 and count 3 opens page 2.
        m_pageOf[perNo] = m_people / peoplePerPage + 1;
        ++m_people;
    }
    m_pages = (m_people + peoplePerPage - 1) / peoplePerPage;
}

int32_t CQVAllPeopleFilter::PersonPage(int32_t perNo) const {
    if (perNo < 1 || perNo >= static_cast<int32_t>(m_pageOf.size()))
        return 0;
    return m_pageOf[perNo];
}
