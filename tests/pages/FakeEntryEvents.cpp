/*
 * Keeps a growing pool of tags and fills it from the project's table loaders, standing in for the
 * real event list. The adders walk loader rows, drop those the filter or tag types reject, take
 * the next slot and have the tag copy its fields from the loader's current row. A separate index
 * holds the sorted order, so it must be rebuilt by sorting after tags are added. The formatting
 * and writing calls go to functions the test sets.
 */
#include "tests/pages/FakeEntryEvents.h"

#include "foundation/CSetLong.h"
#include "pages/IPersonPageFilter.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGParentChildLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"

#include <algorithm>
#include <numeric>

FakeEntryEvents::FakeEntryEvents(Sources sources) : m_s(std::move(sources)) {}

// Defined here, where CTMGTag is a complete type, because destroying m_tags deletes the tags.
FakeEntryEvents::~FakeEntryEvents() = default;

// Hands out a pooled tag before making a new one, so a reused tag still holds its old fields until
// the caller fills it. The test is for equality, so m_count must not exceed the pool size.
CTMGTag& FakeEntryEvents::NextSlot() {
    if (m_count == static_cast<int32_t>(m_tags.size()))
        m_tags.push_back(std::make_unique<CTMGTag>());
    return *m_tags[static_cast<std::size_t>(m_count++)];
}

// at() throws beyond the pool, but a position between m_count and the pool's end still gives a
// leftover tag.
CTMGTag& FakeEntryEvents::Events_Tag(int32_t position) {
    return *m_tags.at(static_cast<std::size_t>(position));
}

// Valid only after Events_Sort; adding or clearing tags leaves the old order in place.
int32_t FakeEntryEvents::Events_SortedPosition(int32_t sorted) const {
    return m_order.at(static_cast<std::size_t>(sorted));
}

// This is the tag at position 0 as well, so filling it overwrites the first listed event.
CTMGTag& FakeEntryEvents::Events_ScratchTag() {
    if (m_tags.empty())
        m_tags.push_back(std::make_unique<CTMGTag>());
    return *m_tags.front();
}

// Sorts positions and leaves the tags where they are. Keys "b", "a", "a" give the order 1, 2, 0;
// the stable sort keeps equal keys in the order they were added.
void FakeEntryEvents::Events_Sort() {
    std::vector<std::string> keys(static_cast<std::size_t>(m_count));
    for (int32_t i = 0; i < m_count; ++i)
        keys[static_cast<std::size_t>(i)] =
            m_tags[static_cast<std::size_t>(i)]->SortKeyByRelation();
    m_order.resize(static_cast<std::size_t>(m_count));
    std::iota(m_order.begin(), m_order.end(), 0);
    std::stable_sort(m_order.begin(), m_order.end(), [&](int32_t a, int32_t b) {
        return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
    });
}

// The name's own sentence wins over that of its tag type. With neither, it returns false before a
// slot is taken.
bool FakeEntryEvents::Events_AddName(CTMGPersonLoader&) {
    CTMGNameLoader& names = *m_s.Names;
    std::string sentence = names.Sentence;
    if (sentence.empty())
        sentence = m_s.TagTypes->GetSentence(names.ALType);
    if (sentence.empty())
        return false;
    CTMGTag& tag = NextSlot();
    tag.FieldsFromName(names, *m_s.TagTypes);
    tag.Sentence = sentence;
    return true;
}

int32_t FakeEntryEvents::Events_AddParents(int32_t perNo) {
    CTMGParentChildLoader& links = *m_s.ParentChild;
    links.SelectTag("ByChild");
    bool found = false;
    links.SeekKey(perNo, found);
    int32_t added = 0;
    while (found) {
        links.NextRow(found);
        if (!found)
            break;
        // Set anew for each row, since Events_AddChildren sets the same loader's flag to false.
        links.ShowParent = true;
        // A row that names no parent still shows its label.
        if (links.Parent != 0 && !m_s.Filter->ShowName(links.Parent, IPersonPageFilter::ParentName))
            continue;
        NextSlot().FieldsFromParentChild(links, *m_s.Relatives, *m_s.Events, *m_s.TagTypes);
        ++added;
    }
    return added;
}

// A hidden co-parent still takes a slot, filled for person 0.
void FakeEntryEvents::Events_AddCoParent(int32_t perNo) {
    const int32_t shown = m_s.Filter->ShowName(perNo, IPersonPageFilter::ParentName) ? perNo : 0;
    NextSlot().FieldsFromCoParent(shown, *m_s.Relatives);
}

// The parent is the Subject loader's current person. The set of children matters only with
// restrict.
int32_t FakeEntryEvents::Events_AddChildren(const CSetLong& children, bool restrict) {
    CTMGParentChildLoader& links = *m_s.ParentChild;
    links.SelectTag("ByParent");
    bool found = false;
    links.SeekKey(m_s.Subject->Per_No, found);
    int32_t added = 0;
    while (found) {
        links.NextRow(found);
        if (!found)
            break;
        links.ShowParent = false;
        if (!m_s.Filter->ShowName(links.Child, IPersonPageFilter::ChildName) ||
            (restrict && !children.Contains(links.Child)))
            continue;
        NextSlot().FieldsFromParentChild(links, *m_s.Relatives, *m_s.Events, *m_s.TagTypes);
        ++added;
    }
    return added;
}

int32_t FakeEntryEvents::Events_LoadForPerson(CTMGPersonLoader& person, int32_t mode, int32_t perNo,
                                              int32_t subject) {
    CTMGEventLoader& events = *m_s.Events;
    int32_t added = 0;
    events.SeekWitnesses("EvByPer", perNo);
    while (events.NextWitness()) {
        // Mode 2 keeps marriages and divorces in which subject is one of the two principals; other
        // modes ignore subject.
        if (mode == 2) {
            const int16_t group = m_s.TagTypes->GetGroup(events.EType);
            if (events.Witness || (events.Per1 != subject && events.Per2 != subject) ||
                (group != CTMGTagTypes::GroupMarriage && group != CTMGTagTypes::GroupDivorce))
                continue;
        }
        if (m_s.TagTypes->IsExcluded(events.EType))
            continue;
        added += Events_AddCurrent(person);
    }
    return added;
}

int32_t FakeEntryEvents::Events_AddCurrent(CTMGPersonLoader&) {
    CTMGTag& tag = NextSlot();
    tag.FieldsFromEventXML(*m_s.Events, *m_s.TagTypes, m_s.PrincipalWord, m_s.WitnessWord);
    tag.Sentence = m_s.Events->WSentence;
    return 1;
}

std::string FakeEntryEvents::FormatSentence(CTMGTag& tag, bool continued, bool narrative,
                                            bool firstTag, bool, bool) {
    // The citation and exhibit switches are not passed on to the test's function.
    return Sentence ? Sentence(tag, continued, narrative, firstTag) : std::string();
}

void FakeEntryEvents::XML_WriteTag(CTMGTag& tag, bool continued, bool firstTag) {
    if (WriteTag)
        WriteTag(tag, continued, firstTag);
}

void FakeEntryEvents::XML_WriteCitationRefs() {
    if (WriteCitationRefs)
        WriteCitationRefs();
}

void FakeEntryEvents::XML_WriteLifespan(CTMGPersonLoader& person, const CTMGDate& date,
                                        int32_t nameContext) {
    if (WriteLifespan)
        WriteLifespan(person, date, nameContext);
}
