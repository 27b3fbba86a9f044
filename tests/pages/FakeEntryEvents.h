/*
 * Declares an event list for tests that gathers tags from loaders it does not own and leaves all
 * output to functions the test supplies. The count marks how much of the tag pool is in use, so
 * clearing or shortening the list just lowers it. Sorting fills an order of positions that is read
 * separately from the tags.
 */
#pragma once

#include "pages/IPersonEntryEvents.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CTMGEventLoader;
class CTMGNameLoader;
class CTMGParentChildLoader;
class CTMGTagTypes;
class IPersonPageFilter;

// A small event list for the tests of the name, parent and family writers: a pool of tags
// with the adders they need and no acceptance rules. Sentences, tags, lifespans and citation
// references are whatever the test makes of them.
class FakeEntryEvents : public IPersonEntryEvents {
public:
    // The pointers are borrowed and used without a null check, so a test must set those its adders
    // need and keep the objects alive as long as the list.
    struct Sources {
        CTMGPersonLoader* Subject = nullptr;
        CTMGPersonLoader* Relatives = nullptr;
        CTMGNameLoader* Names = nullptr;
        CTMGEventLoader* Events = nullptr;
        CTMGParentChildLoader* ParentChild = nullptr;
        const CTMGTagTypes* TagTypes = nullptr;
        const IPersonPageFilter* Filter = nullptr;
        std::string PrincipalWord = "Principal", WitnessWord = "Witness";
    };
    explicit FakeEntryEvents(Sources sources);
    ~FakeEntryEvents() override;

    // Left unset, sentences come out empty and the three writers below do nothing.
    std::function<std::string(CTMGTag& tag, bool continued, bool narrative, bool firstTag)>
        Sentence;
    std::function<void(CTMGTag& tag, bool continued, bool firstTag)> WriteTag;
    std::function<void(CTMGPersonLoader&, const CTMGDate&, int32_t)> WriteLifespan;
    std::function<void()> WriteCitationRefs;
    // The fixed answer of SubjectEventCount(), unrelated to the number of tags in the list.
    int32_t EventCount = 0;

    int32_t Events_Count() const override { return m_count; }
    // A lower count takes back the tags added last; they stay in the pool for reuse.
    void Events_SetCount(int32_t count) override { m_count = count; }
    CTMGTag& Events_Tag(int32_t position) override;
    int32_t Events_SortedPosition(int32_t sorted) const override;
    void Events_Clear() override { m_count = 0; }
    void Events_Sort() override;
    CTMGTag& Events_ScratchTag() override;
    bool Events_AddName(CTMGPersonLoader& person) override;
    int32_t Events_AddParents(int32_t perNo) override;
    void Events_AddCoParent(int32_t perNo) override;
    int32_t Events_AddChildren(const CSetLong& children, bool restrict) override;
    int32_t Events_LoadForPerson(CTMGPersonLoader& person, int32_t mode, int32_t perNo,
                                 int32_t subject) override;
    int32_t Events_AddCurrent(CTMGPersonLoader& person) override;
    std::string FormatSentence(CTMGTag& tag, bool continued, bool narrative, bool firstTag,
                               bool addCitations, bool addExhibits) override;
    void XML_WriteTag(CTMGTag& tag, bool continued, bool firstTag) override;
    int32_t SubjectEventCount() const override { return EventCount; }
    void XML_WriteCitationRefs() override;
    void XML_WriteLifespan(CTMGPersonLoader& person, const CTMGDate& date,
                           int32_t nameContext) override;

private:
    CTMGTag& NextSlot();

    Sources m_s;
    // Held by pointer so that references to tags stay valid when the vector grows.
    std::vector<std::unique_ptr<CTMGTag>> m_tags;
    int32_t m_count = 0;
    // Positions in m_tags by sort key, as of the last Events_Sort.
    std::vector<int32_t> m_order;
};
