/*
 * Fills and orders one person's tag list from the current rows of shared loaders. Events and names
 * are filtered and given a sentence first; only then is a pooled slot filled and m_count raised.
 * Relationships, co-parents, the parent sentence and flag events bypass the event acceptance
 * tests, while virtual witness entries rewrite the event loader's current row and then go through
 * them. Because the loaders are shared, a walk has to end, or its numbers be copied out, before
 * another step moves the same loader. Sorting comes last and produces positions, leaving the tags
 * where they are.
 */
#include "pages/CQVEventList.h"

#include "foundation/CSetLong.h"
#include "foundation/CStrings.h"
#include "narrative/CQVFlagEvent.h"
#include "narrative/CQVPeopleFilter.h"
#include "pages/CQVEventSentences.h"
#include "pages/CQVNameIndex.h"
#include "pages/CQVSiteSearch.h"
#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGParentChildLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGTagTypes.h"
#include "tmg/TMG_Utilities.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

CQVEventList::CQVEventList(Sources sources, Settings settings)
    : m_s(sources), m_settings(std::move(settings)) {
    // The tags are only reserved, so none exists until Events_NextSlot makes it; the key and order
    // arrays get real elements because Events_Sort writes to them by index.
    m_tags.reserve(GrowBy);
    m_keys.resize(GrowBy);
    m_order.resize(GrowBy);
}

// Can only lower the count: a value above m_count changes nothing and a negative one becomes 0.
// Events_RemoveLast on an empty list asks for -1 and so still ends at 0.
void CQVEventList::SetCount(int32_t count) {
    m_count = std::clamp(count, 0, m_count);
}

// Reuses the tag at m_count when the pool has one, else makes one. The count stays put, so two
// calls without raising it give the same tag, and a reused tag holds its former values until the
// adder overwrites them.
CTMGTag& CQVEventList::Events_NextSlot() {
    const auto at = static_cast<std::size_t>(m_count);
    if (at == m_tags.size()) {
        // Capacity grows in fixed steps: with 128 tags made and all in use, the next call reserves
        // room for 256. This is where tags move and earlier references go stale.
        if (m_tags.size() == m_tags.capacity())
            m_tags.reserve(m_tags.capacity() + GrowBy);
        m_tags.emplace_back();
    }
    return m_tags[at];
}

// Sorts positions, not tags: keys "b", "a", "a" for tags 0, 1, 2 give the order 1, 2, 0.
void CQVEventList::Events_Sort() {
    const auto count = static_cast<std::size_t>(m_count);
    // The capacity is at least count, so one resize covers the present entries and those the
    // reserved room can still take.
    if (m_keys.size() < count) {
        m_keys.resize(m_tags.capacity());
        m_order.resize(m_tags.capacity());
    }
    for (std::size_t i = 0; i < count; ++i)
        m_keys[i] = m_tags[i].SortKeyByRelation();
    std::iota(m_order.begin(), m_order.begin() + static_cast<std::ptrdiff_t>(count), 0);
    // Plain byte order is code-point order for UTF-8 keys.
    std::sort(m_order.begin(), m_order.begin() + static_cast<std::ptrdiff_t>(count),
              [&](int32_t a, int32_t b) {
                  const std::string& keyA = m_keys[static_cast<std::size_t>(a)];
                  const std::string& keyB = m_keys[static_cast<std::size_t>(b)];
                  // std::sort does not keep equal elements in their order, so the position decides
                  // between equal keys and such entries stay in the order they were added.
                  return keyA != keyB ? keyA < keyB : a < b;
              });
}

bool CQVEventList::ShowName(int32_t person, int32_t context) const {
    return m_s.PeopleFilter->ShowName(person, context);
}

// ---- events

int32_t CQVEventList::Events_LoadForPerson(CTMGPersonLoader& person, int32_t mode,
                                           int32_t personNumber, int32_t subject) {
    // The sentences are chosen for person, while personNumber selects the witness rows and is what
    // IncludeEvent tests.
    CTMGEventLoader& events = *m_s.EventLoader;
    int32_t added = 0;
    events.SeekWitnesses("EvByPer", personNumber);
    while (events.NextWitness())
        added += Events_AddIfAccepted(person, events, mode, personNumber, subject);
    return added;
}

// True for a birth with nothing to tell: no date, empty EFoot and WSentence, and either no valid
// place number or an existing place that formats to nothing. The place is loaded only after the
// other tests, as that moves PlaceLoader.
bool CQVEventList::OmittedBirth(CTMGEventLoader& events) const {
    const bool noDate = events.EDate.empty() || events.EDate == CTMGEventLoader::EmptyDate;
    if (!noDate || !events.EFoot.empty() || !events.WSentence.empty())
        return false;
    if (!CTMGPlaceLoader::IsPlaceNumber(events.PlaceNum))
        return true;
    // A place number that does not exist keeps the event.
    CTMGPlaceLoader& places = *m_s.PlaceLoader;
    return places.LoadPlace(events.PlaceNum) && places.FormatPlace().empty();
}

// IncludeEvent and Events_AddCurrent read m_s.EventLoader rather than the events argument, so
// events has to be that same loader. Exclusions and the marriage and divorce groups come from the
// user's tag types, the birth group from the build's.
int32_t CQVEventList::Events_AddIfAccepted(CTMGPersonLoader& person, CTMGEventLoader& events,
                                           int32_t mode, int32_t personNumber, int32_t subject) {
    if (mode == MarriagesWith) {
        // Here subject must be one of the two principals, and a row that stands for a mere witness
        // is refused. AllEvents does not look at subject.
        if (events.Witness || (events.Per1 != subject && events.Per2 != subject))
            return 0;
        const int16_t group = m_s.UserTagTypes->GetGroup(events.EType);
        if (group != CTMGTagTypes::GroupMarriage && group != CTMGTagTypes::GroupDivorce)
            return 0;
    }
    if (m_s.UserTagTypes->IsExcluded(events.EType))
        return 0;
    if (m_settings.PrimaryTagsOnly && !events.Primary)
        return 0;
    if (!IncludeEvent(personNumber))
        return 0;
    if (m_settings.OmitSortDateOnlyBirths &&
        m_s.TagTypes->GetGroup(events.EType) == CTMGTagTypes::GroupBirth && OmittedBirth(events))
        return 0;
    return Events_AddCurrent(person);
}

// The sentence is fetched before a slot is taken and the count rises last, so an empty sentence or
// an exception leaves the list as long as it was.
int32_t CQVEventList::Events_AddCurrent(CTMGPersonLoader& person) {
    const std::string sentence = m_s.Sentences->GetSentenceForEvent(person);
    if (sentence.empty())
        return 0;
    CTMGTag& tag = Events_NextSlot();
    tag.FieldsFromEventXML(*m_s.EventLoader, *m_s.TagTypes, m_settings.PrincipalWord,
                           m_settings.WitnessWord);
    tag.Sentence = sentence;
    ++m_count;
    return 1;
}

// Bypasses the acceptance tests, so it can add an event that the person's own list would refuse. A
// non-null result is to be paired with Events_RemoveLast; null means nothing was added, and a
// removal then would take off an earlier entry.
const CTMGTag* CQVEventList::Events_AddCurrent(CTMGEventLoader& events) {
    if (&events != m_s.EventLoader)
        throw QVError(-1, "The event list reads the build's event loader only",
                      "CQVEventList.Events_AddCurrent");
    return Events_AddCurrent(*m_s.PersonLoader) == 1 ? &Tag(m_count - 1) : nullptr;
}

// Either principal can veto the event, whoever is asked about; a principal number of 0 is skipped.
// Take Per1 = 3 and Per2 = 5, both passing: person 3 needs nothing more, person 7 counts as a
// witness and also needs IncludeWitnessedEvents and a name that shows in that role, and person 0
// needs 3 or 5 to be included.
bool CQVEventList::IncludeEvent(int32_t person) const {
    const CTMGEventLoader& events = *m_s.EventLoader;
    const CQVPeopleFilter& filter = *m_s.PeopleFilter;
    const int32_t group = m_s.UserTagTypes->GetGroup(events.EType);
    bool include = true;
    if (events.Per1 != 0)
        include = filter.ShowNameForGroup(events.Per1, group);
    if (include && events.Per2 != 0)
        include = filter.ShowNameForGroup(events.Per2, group);
    if (person == 0)
        return include && (filter.IsIncluded(events.Per1) || filter.IsIncluded(events.Per2));
    if (!include)
        return false;
    if (person == events.Per1 || person == events.Per2)
        return true;
    return m_settings.IncludeWitnessedEvents && filter.ShowName(person, CQVPeopleFilter::Witness);
}

// ---- names

void CQVEventList::Names_AddForPerson(CTMGPersonLoader& person) {
    CTMGNameLoader& names = *m_s.NameLoader;
    const bool searching = m_s.Search && m_s.Search->Enabled();
    names.SeekPerson(person.Per_No);
    while (names.NextForPerson()) {
        // The primary name goes to the index and the search data, but this walk makes no list
        // entry for it.
        if (names.Primary) {
            AddToNameIndex(person);
            if (searching)
                m_s.Search->AddName(names, -1, true);
            continue;
        }
        if (m_s.PeopleFilter->IsLimited(person.Per_No) || m_settings.PrimaryTagsOnly ||
            m_s.UserTagTypes->IsExcluded(names.ALType))
            continue;
        // A sentence starting with "--" keeps the name out of the index and the search as well as
        // the list, so the test precedes all three. AddName's result is ignored: a name whose
        // cleaned sentence is empty stays indexed but gets no entry.
        std::string sentence = m_s.Sentences->GetSentenceForName(person);
        if (CStrings::Trim(sentence).starts_with("--"))
            continue;
        AddToNameIndex(person);
        if (m_s.Search && m_s.Search->NonPrimaryNames())
            m_s.Search->AddName(names, -1, false);
        AddName(std::move(sentence));
    }
}

// Equal names sort by birth: the first 14 characters of the birth sort date end the key.
void CQVEventList::AddToNameIndex(CTMGPersonLoader& person) {
    if (!m_s.NameIndex || !m_s.SiteIndex)
        return;
    m_s.NameIndex->NameIndex_AddName(*m_s.SiteIndex, person.Per_No, *m_s.NameLoader, "",
                                     Utf8::Substr(person.PBirth, 0, 14));
}

// Takes the name loader's current name without the exclusions, the "--" test or the indexing of
// Names_AddForPerson.
bool CQVEventList::Events_AddName(CTMGPersonLoader& person) {
    return AddName(m_s.Sentences->GetSentenceForName(person));
}

bool CQVEventList::AddName(std::string sentence) {
    sentence = TMG_Utilities::CleanMemoText(sentence, m_settings.MemoMode);
    if (sentence.empty())
        return false;
    CTMGTag& tag = Events_NextSlot();
    tag.FieldsFromName(*m_s.NameLoader, *m_s.TagTypes);
    tag.Sentence = sentence;
    ++m_count;
    return true;
}

// ---- relationships and pseudo tags

void CQVEventList::WalkRelatives(int32_t person, bool parents,
                                 const std::function<void(int32_t relative)>& visit) {
    // visit runs in the middle of this walk, so it must not reposition the loader. Callers that
    // need further lookups collect the numbers first, as PrimaryRelatives does.
    CTMGParentChildLoader& links = *m_s.ParentChildLoader;
    links.SelectTag(parents ? "ByChild" : "ByParent");
    bool found = false;
    links.SeekKey(person, found);
    for (links.NextRow(found); found; links.NextRow(found)) {
        links.ShowParent = parents;
        const int32_t relative = parents ? links.Parent : links.Child;
        // A row that names nobody has nobody to show.
        if (relative != 0 &&
            ShowName(relative, parents ? CQVPeopleFilter::ParentName : CQVPeopleFilter::ChildName))
            visit(relative);
    }
}

void CQVEventList::AddCurrentLink() {
    CTMGTag& tag = Events_NextSlot();
    tag.FieldsFromParentChild(*m_s.ParentChildLoader, *m_s.PersonLoader, *m_s.EventLoader,
                              *m_s.TagTypes);
    ++m_count;
}

int32_t CQVEventList::Events_AddParents(int32_t person) {
    int32_t added = 0;
    WalkRelatives(person, true, [&](int32_t) {
        AddCurrentLink();
        ++added;
    });
    return added;
}

int32_t CQVEventList::Events_AddChildren(const CSetLong* children, bool restrict) {
    int32_t added = 0;
    WalkRelatives(m_s.EntryPersonLoader->Per_No, false, [&](int32_t child) {
        // With restrict on, a null set admits no child, just like an empty one; with it off, the
        // set is not looked at.
        if (restrict && (!children || !children->Contains(child)))
            return;
        AddCurrentLink();
        ++added;
    });
    return added;
}

// Adds an entry even when nobody can be named: a number of 0 or less, or a parent whose name may
// not show, goes on as 0.
void CQVEventList::Events_AddCoParent(int32_t person) {
    const int32_t coParent =
        person > 0 && ShowName(person, CQVPeopleFilter::ParentName) ? person : 0;
    CTMGTag& tag = Events_NextSlot();
    tag.FieldsFromCoParent(coParent, *m_s.PersonLoader);
    ++m_count;
}

int32_t CQVEventList::Events_AddParentSentence() {
    CTMGPersonLoader& subject = *m_s.EntryPersonLoader;
    auto shown = [&](int32_t parent) {
        return parent != 0 && ShowName(parent, CQVPeopleFilter::ParentName);
    };
    if (!shown(subject.Father) && !shown(subject.Mother))
        return 0;
    CTMGTag& tag = Events_NextSlot();
    // A pooled tag may hold an earlier entry's values and this one is filled field by field, so it
    // is cleared first.
    tag.ClearForPerson(subject.Per_No);
    // The day after the birth, so the sentence follows the birth.
    tag.SortDate =
        CTMGDate::NextDayValue(m_s.EventLoader->GetBirthSortDate(subject.Per_No, *m_s.TagTypes));
    tag.TagGroup = CTMGTagTypes::GroupBirth;
    tag.TagTType = m_s.TagTypes->GetFirstBirthType();
    tag.Sentence = CQVEventSentences::Sentence_ChooseLiving(
        subject.Sex == "F" ? m_settings.WomanParentSentence : m_settings.ParentSentence,
        subject.Living);
    // The value -1 marks the parent sentence: CQVEventSentences::Citations_AddForTag answers it by
    // citing the person's primary parent links instead of one record.
    tag.RecNo = -1;
    ++m_count;
    return 1;
}

void CQVEventList::Events_AddFlagEvents() {
    if (!m_s.FlagEvents)
        return;
    const int32_t person = m_s.EntryPersonLoader->Per_No;
    // A flag event is a fact about the person like any event: not for limited people.
    if (!m_s.PeopleFilter->HasFullDetails(person))
        return;
    for (const auto& flagEvent : *m_s.FlagEvents) {
        if (!flagEvent->Evaluate())
            continue;
        CTMGTag& tag = Events_NextSlot();
        tag.FieldsFromFlagEvent(flagEvent->TagFields(), person);
        ++m_count;
    }
}

// ---- virtual witness events

namespace {

// The date test of virtual witness events: the person's death is not surely before the event.
bool CouldWitness(const std::string& personDeath, const std::string& eventDate) {
    // A result of 0 passes too, so dates that compare as equal keep the event.
    return CTMGDate::CompareApprox(personDeath, eventDate) >= 0;
}

} // namespace

int32_t CQVEventList::AddVirtual(int32_t kind, int32_t person, int32_t relative,
                                 const std::string& personSex) {
    CTMGEventLoader& events = *m_s.EventLoader;
    if (events.EventHasPerson(events.GNum, person))
        return 0;
    return AddVirtualAs(kind, person, relative, personSex);
}

// The event must already be current in the event loader, as its type decides which role the label
// maps to, and that role then selects the sentence. Loading the relative for the sex leaves
// PersonLoader on the relative. Subject is 0 because AllEvents does not read it.
int32_t CQVEventList::AddVirtualAs(int32_t kind, int32_t person, int32_t relative,
                                   const std::string& personSex) {
    CTMGEventLoader& events = *m_s.EventLoader;
    CTMGPersonLoader& relatives = *m_s.PersonLoader;
    if (!relatives.LoadPerson(relative))
        return 0;
    const std::string label = Virtual.RoleLabel(kind, personSex, relatives.Sex);
    if (label.empty())
        return 0;
    events.Role = m_s.TagTypes->GetRoleID(events.EType, label);
    return Events_AddVirtualEvent(*m_s.EntryPersonLoader, events, AllEvents, person, 0);
}

int32_t CQVEventList::Events_AddVirtualWitnesses(int32_t person) {
    // While the flag is up, a role the tag type lacks is no error: the entry is just not made.
    struct VirtualFlag {
        CQVEventSentences& sentences;
        explicit VirtualFlag(CQVEventSentences& s) : sentences(s) {
            sentences.VirtualWitnesses = true;
        }
        // The destructor lowers the flag on the early return below and when an exception passes
        // through as well.
        ~VirtualFlag() { sentences.VirtualWitnesses = false; }
    } flag(*m_s.Sentences);
    if (!Virtual.KindEnabled || !Virtual.RoleLabel)
        return 0;
    CTMGEventLoader& events = *m_s.EventLoader;
    const std::string sex = m_s.EntryPersonLoader->Sex;
    const std::string death = m_s.EntryPersonLoader->PDeath;
    int32_t added = 0;

    // Kind 5 switches the whole child section, so kinds 0 to 2 do nothing without it. Births take
    // no date test; marriages and deaths must pass CouldWitness.
    if (Virtual.KindEnabled(5)) {
        for (int32_t child : PrimaryRelatives(person, false)) {
            if (Virtual.KindEnabled(0) &&
                events.FindEventByGroup(child, *m_s.TagTypes, CTMGTagTypes::GroupBirth))
                added += AddVirtual(0, person, child, sex);
            if (Virtual.KindEnabled(1)) {
                // The child's marriages, told with the child named first.
                std::vector<std::pair<int32_t, int32_t>> marriages; // event, spouse
                // The marriages are noted first and loaded afterwards, because LoadEvent works on
                // the same loader as this walk.
                events.SeekWitnesses("EvByPer", child);
                while (events.NextWitness()) {
                    if (m_s.UserTagTypes->GetGroup(events.EType) != CTMGTagTypes::GroupMarriage ||
                        !events.Primary || events.Witness)
                        continue;
                    const int32_t spouse = events.Per1 == child ? events.Per2 : events.Per1;
                    if (spouse <= 0 || !ShowName(spouse, CQVPeopleFilter::PrincipalMarr))
                        continue;
                    marriages.emplace_back(events.GNum, spouse);
                }
                for (const auto& [event, spouse] : marriages) {
                    if (!events.LoadEvent(event) || events.EventHasPerson(event, person) ||
                        !CouldWitness(death, events.EDate))
                        continue;
                    // Puts the child first whatever the stored order: for child 9, a marriage
                    // stored as 5 and 9 goes on with Per1 = 9 and Per2 = 5. The link test was made
                    // above, before this rewrite, so AddVirtualAs is called directly.
                    events.GNum = event;
                    events.Per1 = child;
                    events.Per2 = spouse;
                    added += AddVirtualAs(1, person, child, sex);
                }
            }
            // The search has to come before the date test, since it makes the death the current
            // event whose EDate is read.
            if (Virtual.KindEnabled(2) &&
                events.FindEventByGroup(child, *m_s.TagTypes, CTMGTagTypes::GroupDeath) &&
                CouldWitness(death, events.EDate))
                added += AddVirtual(2, person, child, sex);
        }
    }

    if (Virtual.KindEnabled(3)) {
        for (int32_t parent : PrimaryRelatives(person, true))
            if (events.FindEventByGroup(parent, *m_s.TagTypes, CTMGTagTypes::GroupDeath) &&
                CouldWitness(death, events.EDate))
                added += AddVirtual(3, person, parent, sex);
    }

    if (Virtual.KindEnabled(4))
        added += Events_AddSpouseDeaths(person);
    return added;
}

std::vector<int32_t> CQVEventList::PrimaryRelatives(int32_t person, bool parents) {
    std::vector<int32_t> relatives;
    WalkRelatives(person, parents, [&](int32_t relative) {
        if (m_s.ParentChildLoader->Primary)
            relatives.push_back(relative);
    });
    return relatives;
}

// One walk over the person's events gathers spouses and divorces; a second loop then tests each
// spouse and looks up the death. Virtual.RoleLabel must be set, which Events_AddVirtualWitnesses
// checks before calling.
int32_t CQVEventList::Events_AddSpouseDeaths(int32_t person) {
    CTMGEventLoader& events = *m_s.EventLoader;
    CTMGPersonLoader& spouses = *m_s.PersonLoader;
    const CTMGTagTypes& userTypes = *m_s.UserTagTypes;
    const std::string sex = m_s.EntryPersonLoader->Sex;
    const std::string death = m_s.EntryPersonLoader->PDeath;

    // The spouses of the person's primary marriages, with the marriage dates, in order met, and
    // the people the person divorced.
    std::vector<std::pair<int32_t, std::string>> married;
    married.reserve(8);
    std::unordered_set<int32_t> divorced;
    events.SeekWitnesses("EvByPer", person);
    while (events.NextWitness()) {
        const auto group = userTypes.GetGroup(events.EType);
        // A divorce counts whether primary or not. Both principals are stored without asking which
        // is the person, as only spouse numbers are looked up later.
        if (group == CTMGTagTypes::GroupDivorce && !events.Witness) {
            divorced.insert(events.Per1);
            divorced.insert(events.Per2);
        }
        if (group != CTMGTagTypes::GroupMarriage || !events.Primary || events.Witness)
            continue;
        const int32_t spouse = events.Per1 == person ? events.Per2 : events.Per1;
        if (spouse <= 0 || !ShowName(spouse, CQVPeopleFilter::PrincipalMarr))
            continue;
        married.emplace_back(spouse, events.EDate);
    }

    int32_t added = 0;
    for (const auto& [spouse, marriageDate] : married) {
        // A spouse stays a candidate only if the person's death does not compare as earlier than
        // the spouse's, the same direction as in CouldWitness.
        if (!spouses.LoadPerson(spouse))
            continue;
        const std::string spouseSex = spouses.Sex;
        // The spouse died first.
        if (CTMGDate::CompareApprox(death, spouses.PDeath) < 0)
            continue;
        // Divorced from the person: no entry.
        bool passOver = divorced.contains(spouse);
        // Married to someone else after the couple's marriage and before the person died, or at
        // an undated marriage: no entry either. The first other marriage that may fall in
        // between decides.
        if (!passOver) {
            events.SeekWitnesses("EvByPer", spouse);
            while (events.NextWitness()) {
                if (events.Witness ||
                    userTypes.GetGroup(events.EType) != CTMGTagTypes::GroupMarriage ||
                    events.Per1 == person || events.Per2 == person)
                    continue;
                if (CTMGDate::IsEmpty(events.EDate)) {
                    passOver = true;
                    break;
                }
                // Only -1 clears the other marriage; other results count as possibly in between.
                // With a marriage in 1880 and the person's death in 1900, one in 1870 or 1905 is
                // skipped, while one in 1890 rules the spouse out.
                if (CTMGDate::CompareApprox(events.EDate, marriageDate) == -1)
                    continue;
                if (CTMGDate::CompareApprox(death, events.EDate) == -1)
                    continue;
                passOver = true;
                break;
            }
        }
        if (passOver)
            continue;
        // The spouse's death comes last, as the walks above load other events; a death the
        // person takes part in is already listed.
        if (!events.FindEventByGroup(spouse, userTypes, CTMGTagTypes::GroupDeath) ||
            events.EventHasPerson(events.GNum, person))
            continue;
        // The same steps as AddVirtualAs, but with the sex already at hand, so the spouse is not
        // loaded again.
        const std::string label = Virtual.RoleLabel(4, sex, spouseSex);
        if (label.empty())
            continue;
        events.Role = m_s.TagTypes->GetRoleID(events.EType, label);
        added += Events_AddVirtualEvent(*m_s.EntryPersonLoader, events, AllEvents, person, 0);
    }
    return added;
}

int32_t CQVEventList::Events_AddVirtualEvent(CTMGPersonLoader& person, CTMGEventLoader& events,
                                             int32_t mode, int32_t personNumber, int32_t subject) {
    // The tag type's sentence for the role is used, and the person counts as a witness.
    events.WSentence.clear();
    // These fields steer the acceptance tests. Not being primary, a virtual event is refused when
    // PrimaryTagsOnly is on; being a witness row, it is refused in MarriagesWith mode. The emptied
    // WSentence also no longer saves a bare birth from OmittedBirth.
    events.Witness = true;
    events.Primary = false;
    if (Events_AddIfAccepted(person, events, mode, personNumber, subject) != 1)
        return 0;
    // A result of 1 guarantees that the last entry is the one just added.
    CTMGTag& tag = Tag(m_count - 1);
    tag.IsVirtual = true;
    const std::string label = m_s.TagTypes->GetRoleName(events.EType, events.Role);
    // The role's name takes over as the label and the role fields are emptied; without a name the
    // tag keeps what it was filled with.
    if (!label.empty()) {
        tag.Label = label;
        tag.Role.clear();
        tag.RoleLabel.clear();
    }
    return 1;
}
