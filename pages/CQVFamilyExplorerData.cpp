#include "pages/CQVFamilyExplorerData.h"

#include "pages/CQVSiteSearch.h"
#include "pages/IPersonPageFilter.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPersonNumbers.h"

#include <vector>

CQVFamilyExplorerData::CQVFamilyExplorerData(Services services) : m_s(std::move(services)) {}

const CQVSiteSearch::NameParts* CQVFamilyExplorerData::SearchName(int32_t perNo) {
    constexpr int32_t MaxLength = 22;
    if (perNo < 0 || perNo > MaxCachedPerson) {
        m_uncached = CachedName();
        m_uncached.HasName = m_s.Names->LoadPrimaryName(perNo);
        if (m_uncached.HasName)
            m_uncached.Parts = m_s.Writer->SplitName(*m_s.Names, MaxLength);
        return m_uncached.HasName ? &m_uncached.Parts : nullptr;
    }
    if (static_cast<std::size_t>(perNo) >= m_names.size())
        m_names.resize(static_cast<std::size_t>(perNo) + 1);
    CachedName& cached = m_names[static_cast<std::size_t>(perNo)];
    if (!cached.Known) {
        cached.Known = true;
        cached.HasName = m_s.Names->LoadPrimaryName(perNo);
        if (cached.HasName)
            cached.Parts = m_s.Writer->SplitName(*m_s.Names, MaxLength);
    }
    return cached.HasName ? &cached.Parts : nullptr;
}

void CQVFamilyExplorerData::WarmNames(const std::vector<int32_t>& people) {
    for (int32_t perNo : people)
        if (perNo > 0 && perNo <= MaxCachedPerson && ShowName(perNo, IPersonPageFilter::ChildName))
            SearchName(perNo);
}

bool CQVFamilyExplorerData::ShowName(int32_t perNo, int32_t context) const {
    return m_s.Filter->ShowName(perNo, context);
}

void CQVFamilyExplorerData::StartSubject() {
    m_relatives = CSetLong();
    m_families.clear();
}

void CQVFamilyExplorerData::AddFamily(const std::string& group) {
    if (!m_families.empty())
        m_families += ",";
    m_families += "[" + group + "]";
}

CQVFamilyExplorerData::Remembered* CQVFamilyExplorerData::Recall(int32_t perNo) {
    if (perNo < 1) {
        m_unremembered = Remembered();
        m_unremembered.Per_No = perNo;
        Remember(m_unremembered);
        return m_unremembered.Loads ? &m_unremembered : nullptr;
    }
    Remembered& slot = m_remembered.SlotFor(static_cast<std::size_t>(perNo));
    if (slot.Per_No != perNo) {
        slot = Remembered();
        slot.Per_No = perNo;
        Remember(slot);
    }
    return slot.Loads ? &slot : nullptr;
}

std::optional<CSetLong> CQVFamilyExplorerData::ChildrenOf(int32_t perNo) {
    Remembered* person = Recall(perNo);
    if (!person)
        return std::nullopt;
    if (!person->Children) {
        m_s.Relatives->LoadPerson(perNo);
        person->Children = m_s.Relatives->GetChildren(-1);
    }
    return person->Children;
}

std::string CQVFamilyExplorerData::BirthSortDate(int32_t perNo) {
    Remembered* person = Recall(perNo);
    if (!person)
        return m_s.Events->GetBirthSortDate(perNo, *m_s.TagTypes);
    if (!person->BirthSortDate)
        person->BirthSortDate = m_s.Events->GetBirthSortDate(perNo, *m_s.TagTypes);
    return *person->BirthSortDate;
}

void CQVFamilyExplorerData::Remember(Remembered& person) {
    CTMGPersonLoader& relatives = *m_s.Relatives;
    person.Loads = relatives.LoadPerson(person.Per_No);
    if (!person.Loads)
        return;
    person.Ref_ID = relatives.Ref_ID;
    person.Father = relatives.Father;
    person.Mother = relatives.Mother;
    CQVSiteSearch& writer = *m_s.Writer;
    writer.StartPerson(person.Ref_ID);
    writer.Sex(relatives.Sex);
    if (person.Father > 0 && ShowName(person.Father, IPersonPageFilter::ParentName))
        writer.AddParent(false, person.Father);
    if (person.Mother > 0 && ShowName(person.Mother, IPersonPageFilter::ParentName))
        writer.AddParent(true, person.Mother);
    person.Record = writer.MakeRecord(relatives);
}

int32_t CQVFamilyExplorerData::FamExp_CountPeople(int32_t depth, int32_t perNo) {
    if (!ShowName(perNo, IPersonPageFilter::ChildName))
        return 0;
    const Remembered* person = Recall(perNo);
    if (!person)
        return 0;
    const int32_t father = person->Father;
    const int32_t mother = person->Mother;
    int32_t count = m_peopleSet.Contains(perNo)
                        ? 1
                        : FamExp_AddPerson(perNo,
                                           depth == 0 ? IPersonPageFilter::PrincipalBdb
                                                      : IPersonPageFilter::ParentLife,
                                           depth == 0);
    if (depth < 3) {
        for (int32_t parent : {father, mother})
            if (parent > 0 && ShowName(parent, IPersonPageFilter::ParentName))
                count += FamExp_CountPeople(depth + 1, parent);
    }
    return count;
}

int32_t CQVFamilyExplorerData::FamExp_AddPerson(int32_t perNo, int32_t nameContext, bool subject) {
    if (!subject && m_s.PageBeingWritten && m_s.Filter->PersonPage(perNo) == m_s.PageBeingWritten())
        return 1;
    // The siblings first: recalling them may make their records through the writer.
    const std::string siblings = subject ? FamExp_Siblings(perNo) : std::string();
    const Remembered* person = Recall(perNo);
    if (!person)
        return 0;
    CQVSiteSearch& writer = *m_s.Writer;
    writer.StartPerson(person->Ref_ID);
    if (const CQVSiteSearch::NameParts* name = SearchName(perNo))
        writer.AddNameParts(*name, true);
    if (subject) {
        if (!m_families.empty())
            writer.PartnersAndChildren(m_families);
        writer.Siblings(siblings);
    }
    writer.WriteRecord(person->Record, ShowName(perNo, nameContext));
    m_peopleSet.AddUnique(perNo);
    if (!subject)
        return 1;
    int32_t count = 1;
    // A copy: recording a relative loads other people but never changes the set.
    const CSetLong relativesOfSubject = m_relatives;
    for (int32_t i = 0; i < relativesOfSubject.Count(); ++i)
        count += FamExp_AddPerson(relativesOfSubject.Item(i), IPersonPageFilter::ChildLife, false);
    return count;
}

std::string CQVFamilyExplorerData::FamExp_Siblings(int32_t perNo) {
    const Remembered* person = Recall(perNo);
    if (!person)
        return {};
    const int32_t father = person->Father;
    const int32_t mother = person->Mother;
    CSetLong siblings;
    for (int32_t parent : {father, mother}) {
        if (parent <= 0)
            continue;
        const std::optional<CSetLong> children = ChildrenOf(parent);
        if (!children)
            continue;
        for (int32_t i = 0; i < children->Count(); ++i) {
            const int32_t child = children->Item(i);
            if (child != perNo && ShowName(child, IPersonPageFilter::ChildName))
                siblings.AddUnique(child);
        }
    }
    if (siblings.Count() == 0)
        return {};
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(siblings.Count()));
    for (int32_t i = 0; i < siblings.Count(); ++i)
        keys.push_back(BirthSortDate(siblings.Item(i)));
    siblings.SortByKeys(keys);
    std::string text;
    for (int32_t i = 0; i < siblings.Count(); ++i) {
        const int32_t sibling = siblings.Item(i);
        m_relatives.AddUnique(sibling);
        if (!text.empty())
            text += ",";
        text += std::to_string(m_s.PersonNumbers->RefIDFromPerNo(sibling));
    }
    return text;
}
