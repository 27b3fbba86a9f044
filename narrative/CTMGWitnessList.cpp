/*
 * Collects the people of one event from the shared event loader and answers questions about them
 * from memory. LoadTag empties the list, sets the loader up and lets LoadRows walk the witness
 * rows; LoadRows asks the people filter about each row and appends virtual witnesses last. Entries
 * therefore stand in row order with the virtual ones behind them.
 */
#include "narrative/CTMGWitnessList.h"

#include "foundation/CaseMap.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CQVVirtualWitnesses.h"
#include "platform/base/QVError.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGTagTypes.h"

CTMGWitnessList::CTMGWitnessList(std::shared_ptr<const CQVPeopleFilter> filter,
                                 std::shared_ptr<CTMGEventLoader> events,
                                 std::shared_ptr<const CTMGTagTypes> tagTypes,
                                 std::shared_ptr<CQVVirtualWitnesses> virtualWitnesses)
    : m_filter(std::move(filter)), m_events(std::move(events)), m_tagTypes(std::move(tagTypes)),
      m_virtual(std::move(virtualWitnesses)) {}

// Forgets the people but keeps the setting for virtual witnesses, which holds from event to event.
void CTMGWitnessList::Reset() {
    m_entries.clear();
    m_isLoaded = false;
}

// The role is put in upper case here, which lets PeopleWithRole compare with a plain ==. The same
// person may be added more than once.
void CTMGWitnessList::AddPerson(int32_t person, std::string_view role, bool isWitness) {
    if (Count() >= MaxEntries)
        return;
    m_entries.push_back({person, CaseMap::Instance().Upper(role), isWitness});
}

void CTMGWitnessList::LoadTag(int32_t eventRecNo, int32_t subject) {
    Reset();
    // If one of the three is missing the list stays empty, yet it still counts as loaded.
    if (m_filter && m_events && m_tagTypes) {
        // Excluded witness rows are read too: the filter decides who is named.
        const bool skipExcluded = m_events->SkipExcludedWitnesses();
        m_events->SetSkipExcludedWitnesses(false);
        try {
            LoadRows(eventRecNo, subject);
        } catch (QVError& e) {
            // The loader is shared, so its former setting is put back here as well as on the
            // normal path; otherwise later users would read excluded rows.
            m_events->SetSkipExcludedWitnesses(skipExcluded);
            e.PassOn("CTMGWitnessList", "LoadTag");
            throw;
        }
        m_events->SetSkipExcludedWitnesses(skipExcluded);
    }
    m_isLoaded = true;
}

void CTMGWitnessList::LoadRows(int32_t eventRecNo, int32_t subject) {
    CTMGEventLoader& events = *m_events;
    if (!events.LoadEvent(eventRecNo))
        return;
    // Group and first principal belong to the event as a whole, so they are taken once, before the
    // loop moves the loader from row to row.
    const int32_t group = m_tagTypes->GetGroup(events.EType);
    const int32_t child = events.Per1;
    bool principalIsPrimary = false;
    const CSetLongSequence rows = events.GetWitnessRecords(eventRecNo);
    for (int32_t i = 0; i < rows.Count(); ++i) {
        if (!events.GoWitnessRecord(rows.Item(i)))
            continue;
        // Virtual witnesses belong to the first principal's primary event, whatever the
        // order of the rows.
        if (!events.Witness && events.EPer == child && events.Primary)
            principalIsPrimary = true;
        // A witness is judged by the witness context, a principal by the group of the event's tag
        // type, so one person can be shown in one event and hidden in another.
        const bool shown = events.Witness
                               ? m_filter->ShowName(events.EPer, CQVPeopleFilter::Witness)
                               : m_filter->ShowNameForGroup(events.EPer, group);
        if (shown)
            AddPerson(events.EPer, events.Role, events.Witness);
    }
    // Decided after the loop because the first principal's row may come last.
    if (!principalIsPrimary || !m_includeVirtual || !m_virtual || !m_virtual->Active())
        return;
    m_virtual->LoadForEvent(events, subject);
    for (int32_t i = 0; i < m_virtual->Count(); ++i)
        AddPerson(m_virtual->PersonAt(i), m_virtual->RoleAt(i), true);
}

CSetLong CTMGWitnessList::PeopleWithRole(std::string_view role) const {
    CSetLong people;
    const std::string wanted = CaseMap::Instance().Upper(role);
    for (const Entry& entry : m_entries)
        if (entry.Role == wanted)
            people.Add(entry.Person);
    return people;
}

// For a person listed twice this is the first position, so a principal's row read before a witness
// row wins; -1 means not listed.
int32_t CTMGWitnessList::IndexOf(int32_t person) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].Person == person)
            return static_cast<int32_t>(i);
    return -1;
}
