#pragma once

#include "pages/IPersonSectionMembership.h"

#include <map>
#include <memory>
#include <utility>

class CQVCustomIndexFlag;
class CTMGDB;
struct _xmlNode;

// The custom indexes a person entry lists: each item's flag test is read once per build and
// kept by item. Charts are not drawn yet, so no entry lists a chart.
class CQVCustomIndexMembership : public IPersonSectionMembership {
public:
    explicit CQVCustomIndexMembership(CTMGDB& db);
    ~CQVCustomIndexMembership() override;

    bool CustomIndex_PassesFlagFilter(XmlNode item, CTMGPersonLoader& person) override;
    // Writes nothing until the program draws charts.
    void Charts_WriteMembership(CStringBuilder&, int32_t, const std::string&) override {}

private:
    CTMGDB& m_db;
    // By item and loader: a test reads the loader it was made for.
    std::map<std::pair<const _xmlNode*, const CTMGPersonLoader*>,
             std::unique_ptr<CQVCustomIndexFlag>>
        m_flags;
};
