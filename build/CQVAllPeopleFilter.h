#pragma once

#include "build/IPersonPageFilter.h"

#include <cstdint>
#include <string>
#include <vector>

class CTMGDB;

// Stands in for the people filter until the site's own filter is wired in: everybody of the
// data set is included with full details, and pages are numbered along the walk of the person
// pages, peoplePerPage people to a page.
class CQVAllPeopleFilter : public IPersonPageFilter {
public:
    void Number(CTMGDB& db, const std::string& sequence, int32_t peoplePerPage);

    int32_t PersonPage(int32_t perNo) const override;
    int32_t NextPage(int32_t page) const override { return page < m_pages ? page + 1 : 0; }
    int32_t FirstPage() const override { return m_pages > 0 ? 1 : 0; }
    int32_t Pages() const override { return m_pages; }
    int32_t HighValue() const override { return m_highValue; }
    bool ShowName(int32_t, int32_t) const override { return true; }
    int32_t People() const override { return m_people; }

private:
    std::vector<int32_t> m_pageOf; // by person number
    int32_t m_pages = 0;
    int32_t m_people = 0;
    int32_t m_highValue = 0;
};
