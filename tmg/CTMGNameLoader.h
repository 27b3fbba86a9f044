#pragma once

#include "foundation/CStrings.h"
#include "platform/base/RecentSlots.h"
#include "platform/xbase/DbfField.h"
#include "tmg/CTMGStyleFormatter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTMGDB;
class DbfCursor;

// Reads the names of people from the name table "N": one current name with its fields and
// its nine parts. Before TMG 5 the parts are packed into the memo N.Name ("$!&" after each of
// Surname, Title, Given, Suffix); from TMG 5 on they are rows of "NPV" whose texts live in the
// dictionary "ND". Formatting goes through the shared style formatter.
class CTMGNameLoader {
public:
    static constexpr int PartCount = 9;
    enum Part : int {
        PartTitle = 0,
        PartPrefix,
        PartGiven,
        PartPreSurname,
        PartSurname,
        PartSuffix,
        PartOtherName,
        PartSortSurname,
        PartSortGiven
    };
    using Parts = std::array<std::string, PartCount>;
    // The first PartCount templates of a site's list (missing ones empty), as wraps.
    static Parts PartsFrom(const std::vector<std::string>& templates);
    static constexpr const char* EmptyDate = "100000000030000000000";

    explicit CTMGNameLoader(std::shared_ptr<CTMGStyleFormatter> formatter);
    ~CTMGNameLoader();
    CTMGNameLoader(const CTMGNameLoader&) = delete;
    CTMGNameLoader& operator=(const CTMGNameLoader&) = delete;

    // The current name.
    int32_t NPer = 0;
    int32_t ALType = 0;
    bool Primary = false;
    bool InfS = false;
    bool InfG = false;
    std::string NNote;
    int32_t RecNo = 0;
    std::string Sentence;
    std::string NDate = EmptyDate;
    std::string SrtDate = EmptyDate;
    int32_t StyleID = 2;
    std::string SrNameSort, GvNameSort, SrNameDisp;
    std::string Role;
    // Set by callers: given names shown as the first name and middle initials.
    bool MiddleInitialsOnly = false;
    // The site's text for a missing Given, Surname, SortSurname or SortGiven part.
    std::string MissingName;

    std::string PartValue(int index) const;
    const Parts& AllParts() const { return m_parts; }

    void SetDecodeCharRefs(bool decode);
    void SetLoadSortNames(bool load) { m_loadSortNames = load; }

    bool LoadNameForEvent(int32_t perNo, int32_t eventNo);
    bool LoadPrimaryName(int32_t perNo);
    bool LoadNameByRecNo(int32_t recNo);
    void MoveFirst();
    bool MoveNext();
    void SeekPerson(int32_t perNo);
    bool NextForPerson();
    void LoadRecord();
    void OpenTable(CTMGDB& db, bool forUpdate = false);
    void LoadNameParts();
    void ParseNameMemo(const std::string& memo);
    void Clear();

    const std::string& Surname() const { return m_parts[PartSurname]; }
    // Stored unchanged (the GENDEX writer puts the surname between two "/").
    void SetSurname(const std::string& surname) { m_parts[PartSurname] = surname; }
    const std::string& SortSurname() const { return m_parts[PartSortSurname]; }
    const std::string& SortGiven() const { return m_parts[PartSortGiven]; }

    // Formatting by the name's TMG style; subStyle 0 output, 1 surname sort, 2 surname
    // display, 3 given-name sort, 4 given-name display.
    std::string FormattedSurnamePart() const { return m_surnamePortion; }
    std::string FormatNameInferred(int32_t subStyle);
    // With wraps around the parts (see CTMGStyleFormatter::FormatName), and escape applied to
    // the name's text but not to the wraps.
    std::string FormatNameInferredWraps(const Parts& wraps, int32_t subStyle,
                                        const CTMGStyleFormatter::Escape& escape = {});
    std::string FormatName(int32_t subStyle);
    std::string FormatNameWraps(const Parts& wraps, int32_t subStyle,
                                const CTMGStyleFormatter::Escape& escape = {});
    std::string GivenName() const;
    std::string FirstGivenName() const;
    static std::string MiddleInitials(const std::string& text);

private:
    bool PassesRowTest() const;
    // The text of a name-part value (its uid in the value table), cleaned and decoded as this
    // loader shows it; read once: the same given names and surnames stand in thousands of
    // names. Nothing when the value table has no such uid.
    const std::string* PartValueOfUID(int64_t uid);
    void ForgetPartValues();
    // The names read lately, decoded, by their record in "N": the same parents, partners and
    // witnesses are named again in every relative's entry, and the table is read-only during a
    // build. A slot holds what LoadRecord sets, and the settings it was read with.
    struct Remembered {
        uint32_t Record = 0; // 0: an empty slot
        int32_t NPer = 0, ALType = 0, RecNo = 0, StyleID = 2;
        int16_t MemoMode = 0; // the project's memo mode the texts were cleaned with
        bool Primary = false, InfS = false, InfG = false, SortNames = false;
        std::string NNote, Sentence, NDate, SrtDate, SrNameSort, GvNameSort, SrNameDisp,
            MissingName;
        Parts NameParts;
    };
    bool Recall(uint32_t record);
    void Remember(uint32_t record);
    void ReadRecord();
    RecentSlots<Remembered, 1024> m_remembered; // by record
    bool Walk(bool samePerson);
    std::string Format(const Parts& wraps, int32_t subStyle, bool inferred,
                       const CTMGStyleFormatter::Escape& escape = {});

    std::shared_ptr<CTMGStyleFormatter> m_formatter;
    CStrings m_strings;
    CTMGDB* m_db = nullptr;
    int32_t m_dsid = 0;
    bool m_modern = false; // TMG 5 and later
    bool m_decodeCharRefs = false;
    bool m_loadSortNames = false;
    bool m_end = true;
    int32_t m_seekPerson = 0;
    Parts m_parts;
    std::string m_surnamePortion;
    // By uid: 0 not read yet, 1 read (in m_partValues), 2 missing.
    std::vector<uint8_t> m_partValueState;
    std::vector<std::string> m_partValues;
    std::string m_uncachedValue;

    std::string m_nAlias, m_eAlias, m_npvAlias, m_ndAlias;
    DbfCursor* m_n = nullptr;
    DbfCursor* m_e = nullptr;
    DbfCursor* m_npv = nullptr;
    DbfCursor* m_nd = nullptr;
    DbfField m_nPer, m_alType, m_primary, m_infS, m_infG, m_nNote, m_recNo, m_sentence, m_nDate,
        m_srtDate, m_nDsid, m_styleId, m_srNameSort, m_gvNameSort, m_srNameDisp, m_name;
    DbfField m_ePer, m_eRole, m_eNameRec, m_eDsid;
    DbfField m_npvRecNo, m_npvUid, m_npvType;
    DbfField m_ndUid, m_ndValue;
};
