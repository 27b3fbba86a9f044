#pragma once

#include "tmg/CTMGNumberTable.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CQVDFile;
class CTMGDB;

// Decides once per build, for every person of the TMG data set, whether the person is on the
// site, whether the person's details are limited (living and flagged people), in which of ten
// places the person's name may be written, and on which person page the person stands.
// Filled by LoadPeople and one numbering operation, then only read, by person number (Per_No).
//
// PRIVACY. Every writer of person data asks here first:
//   IsIncluded(p)     the person has a page and may be linked to;
//   HasFullDetails(p) the person's dates, places, memos and events may be shown
//                     (IsLimited(p) is its opposite);
//   ShowName(p, ctx) / ShowNameForGroup(p, group)
//                     the person's name may be written in that place (an excluded person's
//                     name too, when the site's settings allow it).
// A person the filter excludes or limits must never be shown beyond what these answer.
class CQVPeopleFilter {
public:
    // State codes: included or excluded, with full or limited details.
    enum StateCode : int32_t { IS = 0, IL = 1, ES = 2, EL = 3 };
    // Where a name is written (ShowName contexts).
    enum Context : int32_t {
        PrincipalBdb = 0,   // principal of a birth, death or burial
        PrincipalMarr = 1,  // principal of a marriage or divorce
        PrincipalOther = 2, // principal of any other event
        Witness = 3,
        ParentName = 4,
        ParentLife = 5, // the life span shown with a parent's name
        ChildName = 6,
        ChildLife = 7, // the life span shown with a child's name
        PersonImage = 8,
        DnaName = 9
    };
    static constexpr int32_t ContextCount = 10;
    // Person-page values of excluded people.
    static constexpr int32_t ExcludedLiving = -1;
    static constexpr int32_t ExcludedByFlag = -2;

    // Set by the build before LoadPeople.
    int32_t PageSize = 100;
    int32_t MaxPages = 2147483647;
    bool PageStatic = false;
    // Results.
    int32_t HighValue = 0; // the highest Per_No of the person table
    int32_t Records = 0;   // included people
    int32_t Pages = 0;     // the last person page

    CQVPeopleFilter();

    // Reads the settings and flag filters and classifies every person. A flag label that no
    // flag of the project has raises -1.
    void LoadPeople(const CQVDFile& sdf, CTMGDB& db);
    // Numbers the pages in the order "Page Sizes.Person Page Sequence" chooses (by ID, static
    // when "Page Sizes.Static Page Assignments" is 1; by surname; by the reference field, birth
    // or death date). Called after LoadPeople.
    void NumberPages(const CQVDFile& sdf, CTMGDB& db);
    // The sequence a "Page Sizes.Person Page Sequence" value stands for: the value itself when
    // it is one of the five, else "By TMG ID", so that a value from an older or edited file
    // still gives everyone a page; the person pages walk in the same order.
    static std::string PageSequence(const std::string& value);
    // The numbering operations themselves.
    void NumberPagesByID(CTMGDB& db);
    void NumberPagesBySurname(CTMGDB& db);
    void NumberPagesByIndex(CTMGDB& db, const std::string& tagName);

    // The queries below raise error 9 for a person number outside 0..HighValue, except that
    // IsIncluded and IsExcluded answer numbers below 1 (nobody) without a lookup.
    // Whether the person's name may be written in that place (a Context).
    bool ShowName(int32_t person, int32_t context) const;
    // ShowName for a principal of an event of that TMG tag-type group.
    bool ShowNameForGroup(int32_t person, int32_t group) const;
    static int32_t GroupToContext(int32_t group);
    int32_t State(int32_t person) const;
    // Callers may set a state for a while and restore it (custom indexes do).
    void SetState(int32_t person, int32_t state);
    // On the site: has a page and may be linked to.
    bool IsIncluded(int32_t person) const;
    bool IsExcluded(int32_t person) const;
    // Dates, places, memos and events may be shown (else only what ShowName allows).
    bool HasFullDetails(int32_t person) const;
    bool IsLimited(int32_t person) const;
    // The person's page: above 0 a page, 0 none, -1 excluded as living, -2 excluded by the
    // flag filter; 0 for any number outside 0..HighValue.
    int32_t PersonPage(int32_t person) const;
    // The next person page that holds people, 0 after the last.
    int32_t NextPage(int32_t page) const;
    int32_t FirstPage() const { return m_firstPage; }
    // The person numbers of the data set's people, ascending: walk these, not 1 to HighValue,
    // which one stray number near 2^31 makes endless.
    const std::vector<int32_t>& PersonNumbers() const { return m_numbers; }

private:
    struct PageFiller;

    void LoadSettings(const CQVDFile& sdf);
    int32_t Slot(int32_t person, const char* procedure) const;
    void SetNextPage(int32_t page, int32_t next);
    // What every numbering starts with: a usable page size, no first page yet, no next pages.
    void BeginNumbering();
    void Fill(PageFiller& filler, int32_t person);

    std::array<std::array<bool, ContextCount>, 4> m_showName{};
    bool m_excludeLiving = false;
    bool m_limitLiving = false;
    // By person number (page number for m_nextPage); sized by the people of the table.
    CTMGNumberTable<int32_t> m_state;
    CTMGNumberTable<int32_t> m_personPage;
    CTMGNumberTable<int32_t> m_nextPage;
    std::vector<int32_t> m_numbers;
    int32_t m_firstPage = 0;
};
