#pragma once

#include "foundation/CSetLong.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CQVPeopleFilter;
class CQVVirtualWitnesses;
class CTMGEventLoader;
class CTMGTagTypes;

// The people of one TMG event as the narrative may name them: its principals and witnesses
// with their roles, and for a birth the child's parents as virtual witnesses.
//
// PRIVACY. LoadTag keeps only people whose name the people filter shows in that place
// (principals by the event's group, witnesses as witnesses, virtual witnesses as parents), so
// everything read from the list (Count, PersonAt, IsWitnessAt, IndexOf, PeopleWithRole) may
// be named. A list without a people filter never takes anybody from an event.
class CTMGWitnessList {
public:
    static constexpr int32_t MaxEntries = 1024;

    // A list whose LoadTag adds nobody (the sentence engine's tests, callers without data).
    CTMGWitnessList() = default;
    // The build's list: people filter, shared event loader, tag types and virtual witnesses.
    CTMGWitnessList(std::shared_ptr<const CQVPeopleFilter> filter,
                    std::shared_ptr<CTMGEventLoader> events,
                    std::shared_ptr<const CTMGTagTypes> tagTypes,
                    std::shared_ptr<CQVVirtualWitnesses> virtualWitnesses);

    void Reset();
    // Fills the list with the people of the event; IsLoaded afterwards, found or not.
    void LoadTag(int32_t eventRecNo, int32_t subject);
    int32_t Count() const { return static_cast<int32_t>(m_entries.size()); }
    bool IsLoaded() const { return m_isLoaded; }
    // The people whose role equals the text, letter case ignored, in list order.
    CSetLong PeopleWithRole(std::string_view role) const;
    int32_t IndexOf(int32_t person) const;
    int32_t PersonAt(int32_t index) const { return At(index).Person; }
    bool IsWitnessAt(int32_t index) const { return At(index).IsWitness; }
    const std::string& RoleAt(int32_t index) const { return At(index).Role; }
    bool IncludeVirtualWitnesses() const { return m_includeVirtual; }
    void SetIncludeVirtualWitnesses(bool include) { m_includeVirtual = include; }
    // Appends one entry (role kept in upper case); ignored once MaxEntries are held.
    void AddPerson(int32_t person, std::string_view role, bool isWitness);

private:
    struct Entry {
        int32_t Person = 0;
        std::string Role;
        bool IsWitness = false;
    };
    const Entry& At(int32_t index) const { return m_entries.at(static_cast<size_t>(index)); }
    void LoadRows(int32_t eventRecNo, int32_t subject);

    std::shared_ptr<const CQVPeopleFilter> m_filter;
    std::shared_ptr<CTMGEventLoader> m_events;
    std::shared_ptr<const CTMGTagTypes> m_tagTypes;
    std::shared_ptr<CQVVirtualWitnesses> m_virtual;
    std::vector<Entry> m_entries;
    bool m_isLoaded = false;
    bool m_includeVirtual = true;
};
