/*
 * Answers flag tests for custom index items, building each test on first use, and passes chart
 * membership on to a writer handed in from outside.
 */
#include "pages/CQVCustomIndexMembership.h"

#include "pages/CQVCustomIndexFlag.h"

CQVCustomIndexMembership::CQVCustomIndexMembership(CTMGDB& db) : m_db(db) {}

// Defined here because deleting the map's unique_ptr values needs the complete CQVCustomIndexFlag
// type.
CQVCustomIndexMembership::~CQVCustomIndexMembership() = default;

bool CQVCustomIndexMembership::CustomIndex_PassesFlagFilter(XmlNode item,
                                                            CTMGPersonLoader& person) {
    std::unique_ptr<CQVCustomIndexFlag>& flag = m_flags[{item.Raw(), &person}];
    if (!flag)
        flag = std::make_unique<CQVCustomIndexFlag>(m_db, item, person);
    return flag->TestCurrentPerson();
}

void CQVCustomIndexMembership::Charts_WriteMembership(CStringBuilder& builder, int32_t perNo,
                                                      const std::string& chartType) {
    if (m_chartMembership)
        m_chartMembership(builder, perNo, chartType);
}
