#pragma once

#include "templating/IEventList.h"
#include "tmg/CTMGTag.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CQVEventSentences;
class CQVFlagEvent;
class CQVNameIndex;
class CQVPeopleFilter;
class CQVSiteSearch;
class CSetLong;
class CTMGEventLoader;
class CTMGNameLoader;
class CTMGParentChildLoader;
class CTMGPersonLoader;
class CTMGPlaceLoader;
class CTMGSiteIndex;
class CTMGTagTypes;

// The tags of one person entry (or of one chart or index person): the person's names, the
// events he takes part in, his parent and child relationships, co-parents, the parent
// sentence, flag events and virtual witness events, each as a CTMGTag. The list decides which
// TMG events an entry may show (IncludeEvent and the acceptance rules of Events_AddIfAccepted)
// and sorts the entries by relation and date (Events_Sort).
//
// Tag objects are pooled: Events_Clear only sets Count to 0 and the next person refills the
// same objects, so every adder sets all the fields it uses. Entries 0 to Count - 1 are in use;
// Tags() holds them contiguously, so positions stay valid until the list is cleared, but a
// reference into it may move when an entry is added. A caller may take back what it just added
// by lowering Count (SetCount).
//
// Usage per person: Events_Clear, the adders, Events_Sort, then read Tag(Order()[i]) for
// i < Count.
class CQVEventList : public IEventList {
public:
    static constexpr int32_t GrowBy = 128;

    // Events_LoadForPerson modes.
    enum Mode : int32_t { AllEvents = 1, MarriagesWith = 2 };

    struct Settings {
        bool PrimaryTagsOnly = false;            // "Database.Primary Tags Only"
        bool IncludeWitnessedEvents = false;     // "Database.Include Witnessed Events"
        bool OmitSortDateOnlyBirths = false;     // "Database.Omit SortDate-Only Birth Events"
        std::string ParentSentence;              // "People Strings.Parent Sentence"
        std::string WomanParentSentence;         // the same for women (falls back to the former)
        std::string PrincipalWord = "Principal"; // the site's words for TMG's role words
        std::string WitnessWord = "Witness";
        int16_t MemoMode = 0; // the project's memo clean-up mode (name sentences)
    };
    // The build's objects the list reads; all borrowed. FlagEvents and Search may be absent.
    struct Sources {
        CTMGEventLoader* EventLoader = nullptr;
        CTMGPersonLoader* EntryPersonLoader = nullptr; // the person being written
        CTMGPersonLoader* PersonLoader = nullptr;      // other people
        CTMGNameLoader* NameLoader = nullptr;
        CTMGParentChildLoader* ParentChildLoader = nullptr;
        CTMGPlaceLoader* PlaceLoader = nullptr;
        const CQVPeopleFilter* PeopleFilter = nullptr;
        const CTMGTagTypes* TagTypes = nullptr;     // the build's (names, roles, sentences)
        const CTMGTagTypes* UserTagTypes = nullptr; // the user's (groups and exclusions)
        CQVEventSentences* Sentences = nullptr;
        const std::vector<std::unique_ptr<CQVFlagEvent>>* FlagEvents = nullptr;
        CQVSiteSearch* Search = nullptr;
        // Where the names of person entries are indexed: both or neither.
        const CQVNameIndex* NameIndex = nullptr;
        CTMGSiteIndex* SiteIndex = nullptr;
    };
    CQVEventList(Sources sources, Settings settings);

    // The search data writer that receives the names (may be none).
    void SetSearch(CQVSiteSearch* search) { m_s.Search = search; }

    // ---- the list
    int32_t Count() const { return m_count; }
    // Drops the entries from count on (they stay in the pool).
    void SetCount(int32_t count);
    int32_t Made() const { return static_cast<int32_t>(m_tags.size()); }
    CTMGTag& Tag(int32_t index) { return m_tags.at(static_cast<std::size_t>(index)); }
    std::span<CTMGTag> Tags() { return {m_tags.data(), static_cast<std::size_t>(m_count)}; }
    // Valid after Events_Sort until the list changes.
    std::span<const int32_t> Order() const {
        return {m_order.data(), static_cast<std::size_t>(m_count)};
    }

    void Events_Clear() { m_count = 0; }
    // The entry at Count, made ready for an adder (which then raises Count by 1).
    CTMGTag& Events_NextSlot();
    void Events_Sort();

    // ---- events
    // The person's events in the witness table's person order, each through the acceptance
    // rules. Mode 2 takes only the marriages and divorces with subject. Returns the number
    // added.
    int32_t Events_LoadForPerson(CTMGPersonLoader& person, int32_t mode, int32_t personNumber,
                                 int32_t subject);
    // The event loader's current row, when accepted: 1 when added, else 0.
    int32_t Events_AddIfAccepted(CTMGPersonLoader& person, CTMGEventLoader& events, int32_t mode,
                                 int32_t personNumber, int32_t subject);
    // The event loader's current row with its sentence for the person; 0 when there is none.
    int32_t Events_AddCurrent(CTMGPersonLoader& person);
    // IEventList (memo formatting): the build's event loader's current row for PersonLoader's
    // person, added for a while and taken off again.
    const CTMGTag* Events_AddCurrent(CTMGEventLoader& events) override;
    void Events_RemoveLast() override { SetCount(m_count - 1); }
    // Whether the event loader's current event may be shown in the person's entry (0: whether
    // it may be shown at all).
    bool IncludeEvent(int32_t person) const;

    // ---- names
    // The current person's names into the name index, the search data and the list.
    void Names_AddForPerson(CTMGPersonLoader& person);
    bool Events_AddName(CTMGPersonLoader& person);

    // ---- relationships and pseudo tags
    int32_t Events_AddParents(int32_t person);
    // Children of the person being written; with restrict only those in children.
    int32_t Events_AddChildren(const CSetLong* children, bool restrict);
    void Events_AddCoParent(int32_t person);
    int32_t Events_AddParentSentence();
    void Events_AddFlagEvents();

    // ---- virtual witness events (of relatives the person could have witnessed)
    // Kinds and role labels come from the virtual witnesses of the build.
    struct VirtualSource {
        // Whether a kind (0-4; 5 any event of a child) is on.
        std::function<bool(int32_t kind)> KindEnabled;
        // The role label for the person's sex and the relative's sex, "" for none.
        std::function<std::string(int32_t kind, const std::string& personSex,
                                  const std::string& relativeSex)>
            RoleLabel;
    };
    VirtualSource Virtual;
    int32_t Events_AddVirtualWitnesses(int32_t person);
    int32_t Events_AddSpouseDeaths(int32_t person);
    int32_t Events_AddVirtualEvent(CTMGPersonLoader& person, CTMGEventLoader& events, int32_t mode,
                                   int32_t personNumber, int32_t subject);

private:
    bool ShowName(int32_t person, int32_t context) const;
    bool OmittedBirth(CTMGEventLoader& events) const;
    // The name loader's current name with its (uncleaned) sentence; false when the cleaned
    // sentence is empty.
    bool AddName(std::string sentence);
    void AddToNameIndex(CTMGPersonLoader& person);
    // Walks the parent links of the person (as the child when parents, else as the parent),
    // each row left current in the parent/child loader while visit sees the relative it
    // names; rows naming nobody, or someone whose name may not show in that role, are passed.
    void WalkRelatives(int32_t person, bool parents,
                       const std::function<void(int32_t relative)>& visit);
    // The parent/child loader's current row as an entry.
    void AddCurrentLink();
    // The person's primary parents (or children) whose names may show in that role.
    std::vector<int32_t> PrimaryRelatives(int32_t person, bool parents);
    // The event loader's current event as a virtual entry of kind for the person, the
    // relative's sex choosing the role label; AddVirtual first makes sure the event does not
    // already link the person.
    int32_t AddVirtual(int32_t kind, int32_t person, int32_t relative,
                       const std::string& personSex);
    int32_t AddVirtualAs(int32_t kind, int32_t person, int32_t relative,
                         const std::string& personSex);

    Sources m_s;
    Settings m_settings;
    std::vector<CTMGTag> m_tags;
    int32_t m_count = 0;
    std::vector<std::string> m_keys;
    std::vector<int32_t> m_order;
};
