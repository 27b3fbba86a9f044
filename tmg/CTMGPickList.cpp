#include "tmg/CTMGPickList.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "platform/base/QVError.h"
#include "tmg/CTMGCrossIndex.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGStyleFormatter.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

// The empty TMG date value: people without a birth date sort first among equal names.
constexpr std::string_view EmptyDateValue = "100000000030000000000";
constexpr size_t BirthKeyLength = 14;

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

int32_t RefIDOf(const CTMGCrossIndex& refIds, int32_t perNo) {
    int32_t refId = 0;
    if (perNo >= 1)
        refIds.Lookup(perNo, refId);
    return refId;
}

} // namespace

std::string CTMGPickList::SearchResult::StatusText() const {
    return std::to_string(Rows.size()) + " names found." + (MaxReached ? " Max reached." : "");
}

CTMGPickList::CTMGPickList(DialogFactory makeDialog) : m_makeDialog(std::move(makeDialog)) {}

CTMGPickList::~CTMGPickList() = default;

void CTMGPickList::OpenOrBuild(CTMGDB& db) {
    if (m_built)
        return;
    try {
        Build(db);
    } catch (QVError& error) {
        m_rows.clear();
        m_byRefID.clear();
        throw error.PassOn("CTMGPickList", "OpenOrBuild");
    }
    m_built = true;
}

void CTMGPickList::Build(CTMGDB& db) {
    auto formatter = std::make_shared<CTMGStyleFormatter>();
    formatter->LoadStyles(db);
    CTMGNameLoader names(formatter);
    names.OpenTable(db, false);
    if (db.VersionMajor > 4)
        names.SetLoadSortNames(true);
    CTMGPersonLoader people;
    people.OpenTable(db);
    CTMGCrossIndex refIds;
    if (db.VersionMajor > 4)
        refIds.BuildPersonRefIDs(db);

    const CaseMap& cases = CaseMap::Instance();
    std::vector<Row> rows;
    names.MoveFirst();
    while (names.MoveNext()) {
        if (!people.LoadPerson(names.NPer))
            continue;
        const std::string birth(CStrings::Trim(people.PBirth));
        const std::string birthKey = birth.empty() ? std::string(EmptyDateValue) : birth;
        Row row;
        row.RefID = people.Ref_ID;
        row.Primary = names.Primary;
        row.Father = RefIDOf(refIds, people.Father);
        row.Mother = RefIDOf(refIds, people.Mother);
        row.PBirth = people.PBirth;
        row.PDeath = people.PDeath;
        row.Living = people.Living;
        row.IndxName =
            cases.Upper(names.FormatName(1)) + '\x01' + birthKey.substr(0, BirthKeyLength);
        row.PickName = names.FormatName(2);
        rows.push_back(std::move(row));
    }
    // Stable: equal keys keep the name table's person order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.IndxName < b.IndxName; });
    m_rows = std::move(rows);
    m_byRefID.resize(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_byRefID[i] = i;
    std::stable_sort(m_byRefID.begin(), m_byRefID.end(),
                     [this](size_t a, size_t b) { return m_rows[a].RefID < m_rows[b].RefID; });
}

int32_t CTMGPickList::Show(CTMGDB& db, int32_t maxNames) {
    OpenOrBuild(db);
    if (!m_dialog) {
        if (!m_makeDialog)
            throw QVError(-1, "No search window for the person pick list.", "CTMGPickList.Show");
        m_dialog = m_makeDialog(*this);
        m_dialog->SetMaxNames(maxNames);
    }
    if (m_dialog->ShowModal() == 1) {
        m_pickedName = m_dialog->PickedName();
        return m_dialog->PickedID();
    }
    m_pickedName.clear();
    return 0;
}

std::string CTMGPickList::SearchKey(std::string_view target) {
    const std::string upper = CaseMap::Instance().Upper(target);
    const size_t comma = upper.find(',');
    if (comma == std::string::npos)
        return std::string(CStrings::Trim(upper));
    const std::string_view text = upper;
    return std::string(CStrings::Trim(text.substr(0, comma))) + ", " +
           std::string(CStrings::Trim(text.substr(comma + 1)));
}

std::vector<const CTMGPickList::Row*> CTMGPickList::RowsOf(int32_t refId) const {
    std::vector<const Row*> rows;
    auto at = std::lower_bound(m_byRefID.begin(), m_byRefID.end(), refId,
                               [this](size_t i, int32_t id) { return m_rows[i].RefID < id; });
    for (; at != m_byRefID.end() && m_rows[*at].RefID == refId; ++at)
        rows.insert(m_rows[*at].Primary ? rows.begin() : rows.end(), &m_rows[*at]);
    return rows;
}

std::string CTMGPickList::NameOf(int32_t refId) const {
    const std::vector<const Row*> rows = RowsOf(refId);
    return rows.empty() ? std::string() : rows.front()->PickName;
}

bool CTMGPickList::DescendsFrom(int32_t ancestor, int32_t person) const {
    std::vector<int32_t> waiting{person};
    std::set<int32_t> seen{person};
    while (!waiting.empty()) {
        const int32_t next = waiting.back();
        waiting.pop_back();
        const std::vector<const Row*> rows = RowsOf(next);
        if (rows.empty())
            continue;
        for (const int32_t parent : {rows.front()->Father, rows.front()->Mother}) {
            if (parent == ancestor)
                return true;
            if (parent > 0 && seen.insert(parent).second)
                waiting.push_back(parent);
        }
    }
    return false;
}

CTMGPickList::SearchResult CTMGPickList::Search(std::string_view target, int32_t maxNames) const {
    SearchResult result;
    auto add = [&](const Row& row) {
        if (static_cast<int32_t>(result.Rows.size()) >= maxNames) {
            result.MaxReached = true;
            return false;
        }
        result.Rows.push_back(&row);
        return true;
    };
    const std::string_view trimmed = CStrings::Trim(target);
    if (AllDigits(trimmed)) {
        const int32_t refId = static_cast<int32_t>(std::stol(std::string(trimmed.substr(0, 9))));
        auto at = std::lower_bound(m_byRefID.begin(), m_byRefID.end(), refId,
                                   [this](size_t i, int32_t id) { return m_rows[i].RefID < id; });
        for (; at != m_byRefID.end() && m_rows[*at].RefID == refId; ++at)
            if (!add(m_rows[*at]))
                break;
        return result;
    }
    const std::string key = SearchKey(target);
    auto it =
        std::lower_bound(m_rows.begin(), m_rows.end(), key,
                         [](const Row& row, const std::string& k) { return row.IndxName < k; });
    for (; it != m_rows.end() && it->IndxName.starts_with(key); ++it)
        if (!add(*it))
            break;
    return result;
}
