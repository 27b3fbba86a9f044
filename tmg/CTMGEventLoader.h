#pragma once

#include "foundation/CSetLong.h"
#include "foundation/CSetLongSequence.h"
#include "platform/xbase/DbfField.h"

#include <cstdint>
#include <string>
#include <string_view>

class CTMGDB;
class CTMGTagTypes;
class DbfCursor;

// Reads TMG events (table G) and the people taking part in them (witness table E, where the
// principals have rows too). After each successful step the current rows' values stand in the
// public fields. The tables are only read.
//
// Three cursors: the first on E serves witness walks and the searches by person, one on G
// serves events, and a second on E serves EventHasPerson alone. A witness walk or an event
// walk picks up where it was even when other calls moved its cursor in between.
class CTMGEventLoader {
public:
    static constexpr const char* EmptyDate = "100000000030000000000";

    CTMGEventLoader() = default;
    ~CTMGEventLoader();
    CTMGEventLoader(const CTMGEventLoader&) = delete;
    CTMGEventLoader& operator=(const CTMGEventLoader&) = delete;

    // Witness-row fields (from E). Callers may overwrite them between loads.
    int32_t EPer = 0;
    int32_t GNum = 0;
    std::string WSentence;
    std::string Role;
    std::string WitMemo;
    bool Primary = false;
    bool Witness = false; // EPer is neither Per1 nor Per2 of the event fields held

    // Event fields (from G).
    int32_t EType = 0;
    int32_t Per1 = 0;
    int32_t Per2 = 0;
    std::string EDate;
    std::string SrtDate;
    int32_t PlaceNum = 0;
    std::string EFoot;
    int32_t GRecNo = 0;

    void OpenTable(CTMGDB& db);

    // Leaves out witness rows whose sentence marks them excluded from the site. The marker
    // follows the project's memo mode at the time of the call: "--" for modes other than 0.
    bool SkipExcludedWitnesses() const { return m_skipExcluded; }
    void SetSkipExcludedWitnesses(bool skip);

    // Searches by person over the person's principal rows (FindEventByType: optionally all
    // rows). On success the witness and event fields are loaded.
    bool FindMarriage(int32_t person, int32_t spouse, const CTMGTagTypes& tagTypes);
    bool FindEventByGroup(int32_t person, const CTMGTagTypes& tagTypes, int32_t group);
    // The trimmed sort date of the person's first Birth-group event, or ""; no fields loaded.
    std::string GetBirthSortDate(int32_t person, const CTMGTagTypes& tagTypes);
    // other -1 accepts any event of the type.
    bool FindEventByType(int32_t person, int32_t other, int32_t tagType, bool principalOnly);
    bool IsPrincipal(int32_t person, int32_t event);

    // Witness walk: the rows of key in the tag (e.g. "EvByPer" and a person), each with its
    // event. Rows whose event is missing or deleted are passed over.
    void SeekWitnesses(std::string_view tagName, int32_t key);
    bool NextWitness();

    // The event with that record number in the project's data set; loads the event fields.
    bool LoadEvent(int32_t recNo);

    // The event's witness-row record numbers, in sequence order where the table has one.
    CSetLongSequence GetWitnessRecords(int32_t event);
    // The people of the event's witness rows, in index order, duplicates kept.
    CSetLong GetEventPeople(int32_t event);
    // Loads the witness fields of that row of E (deleted or not); false when there is none.
    bool GoWitnessRecord(int32_t recNo);
    bool EventHasPerson(int32_t event, int32_t person);

    // Event walk: the events of key in a tag of G (e.g. "PlaceNum" and a place).
    void SeekEvents(std::string_view tagName, int32_t key);
    bool NextEvent();

private:
    struct Walk {
        std::string Tag;
        int32_t Key = 0;
        bool AtEnd = true;
        uint32_t RecNo = 0; // the row the walk stands on
    };

    void Select(DbfCursor& cursor, std::string_view tag);
    void LoadWitnessFields();
    void LoadEventFields();
    bool IsExcludedSentence(const std::string& sentence) const;
    bool SeekFirstEvent(int32_t recNo);
    // Visits the person's witness rows and their undeleted events until test returns true;
    // the cursors then stand on the matching rows.
    template <typename Test>
    bool WalkPersonEvents(int32_t person, bool principalOnly, Test&& test);
    void Resume(DbfCursor& cursor, Walk& walk);
    void Advance(DbfCursor& cursor, Walk& walk);

    CTMGDB* m_db = nullptr;
    int32_t m_dsid = 0;
    std::string m_witnessAlias, m_eventAlias, m_witness2Alias;
    DbfCursor* m_witness = nullptr;
    DbfCursor* m_event = nullptr;
    DbfCursor* m_witness2 = nullptr;
    DbfField m_ePer, m_gNum, m_wSentence, m_primary, m_role, m_witMemo, m_sequence;
    DbfField m_eType, m_per1, m_per2, m_eDate, m_srtDate, m_placeNum, m_eFoot, m_gDsid, m_recNo;
    DbfField m_ePer2;

    Walk m_witnessWalk;
    Walk m_eventWalk;
    bool m_skipExcluded = false;
    std::string m_marker = "-";
};
