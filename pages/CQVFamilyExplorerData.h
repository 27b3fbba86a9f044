#pragma once

#include "foundation/CSetLong.h"
#include "pages/CQVSiteSearch.h"
#include "platform/base/RecentSlots.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CTMGEventLoader;
class CTMGNameLoader;
class CTMGPersonLoader;
class CTMGPersonNumbers;
class CTMGTagTypes;
class IPersonPageFilter;

// The family explorer data of the people of a person page: for each subject one record of
// himself with his parents, partners and children, and siblings, records of his ancestors up to
// the great-grandparents, and records of his partners, children and siblings. Records go to
// the page's family-explorer writer; a person gets one record per page (a relative with his
// own entry on the page gets none from another subject).
class CQVFamilyExplorerData {
public:
    struct Services {
        CQVSiteSearch* Writer = nullptr; // the page's family-explorer records
        CTMGPersonLoader* Relatives = nullptr;
        CTMGNameLoader* Names = nullptr;
        CTMGEventLoader* Events = nullptr;
        const CTMGTagTypes* TagTypes = nullptr;
        CTMGPersonNumbers* PersonNumbers = nullptr;
        const IPersonPageFilter* Filter = nullptr;
        // The number of the person page being written.
        std::function<int32_t()> PageBeingWritten;
    };

    explicit CQVFamilyExplorerData(Services services);

    // Starts a subject: his relatives and families are collected afresh. Called for every
    // subject, so that relatives of one person never reach the next one's data.
    void StartSubject();
    // The people recorded on the page are forgotten when the page closes.
    void PageClosed() { m_peopleSet = CSetLong(); }

    // Collected while the subject's families are written.
    void AddRelative(int32_t perNo) { m_relatives.AddUnique(perNo); }
    void AddFamily(const std::string& group);

    // Records the person (depth 0: the subject) and his ancestors to the great-grandparents;
    // the number of people his family explorer covers.
    int32_t FamExp_CountPeople(int32_t depth, int32_t perNo);
    int32_t FamExp_AddPerson(int32_t perNo, int32_t nameContext, bool subject);
    // The Ref_IDs of the person's full and half siblings by birth, joined by ",", who also
    // join the relatives.
    std::string FamExp_Siblings(int32_t perNo);

    const CSetLong& Relatives() const { return m_relatives; }
    const std::string& FamiliesText() const { return m_families; }

    // Formats the records' names of the people shown ahead of the pages, so that page workers
    // forked afterwards share them instead of each formatting its own.
    void WarmNames(const std::vector<int32_t>& people);

private:
    // The person's primary name as the records carry it, formatted once a build: the same
    // grandparents and siblings turn up on the pages of many subjects. Nothing when he has none.
    const CQVSiteSearch::NameParts* SearchName(int32_t perNo);
    bool ShowName(int32_t perNo, int32_t context) const;

    // What the records need of a person, kept for the people met lately: the same parents,
    // grandparents and siblings are counted and recorded for many subjects, on many pages.
    struct Remembered {
        int32_t Per_No = 0; // 0: an empty slot
        bool Loads = false;
        int32_t Ref_ID = 0, Father = 0, Mother = 0;
        CQVSiteSearch::Record Record;
        // Asked for only when he is a sibling, or the parent of siblings.
        std::optional<std::string> BirthSortDate;
        std::optional<CSetLong> Children;
    };
    // The person, loaded and his record made on first use; nothing when he does not load. The
    // answer holds until the next call.
    Remembered* Recall(int32_t perNo);
    // The person's children with anyone; nothing when he does not load.
    std::optional<CSetLong> ChildrenOf(int32_t perNo);
    std::string BirthSortDate(int32_t perNo);
    // Makes the record through the writer: never while a record is under way.
    void Remember(Remembered& person);
    RecentSlots<Remembered, 1024> m_remembered; // by person number
    Remembered m_unremembered;                  // a person number below 1

    struct CachedName {
        bool Known = false;
        bool HasName = false;
        CQVSiteSearch::NameParts Parts;
    };
    // By person number; people beyond MaxCachedPerson are formatted each time.
    static constexpr int32_t MaxCachedPerson = 1 << 24;
    std::vector<CachedName> m_names;
    CachedName m_uncached;

    Services m_s;
    CSetLong m_peopleSet;
    CSetLong m_relatives;
    std::string m_families;
};
