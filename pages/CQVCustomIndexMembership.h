#pragma once

#include "pages/IPersonSectionMembership.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

class CQVCustomIndexFlag;
class CTMGDB;
struct _xmlNode;

// The custom indexes a person entry lists: each item's flag test is read once per build and
// kept by item. The chart membership comes from the build's charts once they are handed in.
class CQVCustomIndexMembership : public IPersonSectionMembership {
public:
    explicit CQVCustomIndexMembership(CTMGDB& db);
    ~CQVCustomIndexMembership() override;

    bool CustomIndex_PassesFlagFilter(XmlNode item, CTMGPersonLoader& person) override;
    // Writes through the chart membership writer; nothing while none is set.
    void Charts_WriteMembership(CStringBuilder& builder, int32_t perNo,
                                const std::string& chartType) override;

    // The charts' writer of a person's chart membership (the charts sit above this library,
    // so the build hands it in after both exist).
    using ChartMembershipWriter =
        std::function<void(CStringBuilder& builder, int32_t perNo, const std::string& chartType)>;
    void SetChartMembership(ChartMembershipWriter writer) { m_chartMembership = std::move(writer); }

private:
    CTMGDB& m_db;
    // By item and loader: a test reads the loader it was made for.
    std::map<std::pair<const _xmlNode*, const CTMGPersonLoader*>,
             std::unique_ptr<CQVCustomIndexFlag>>
        m_flags;
    ChartMembershipWriter m_chartMembership;
};
