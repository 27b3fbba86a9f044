#pragma once

#include "foundation/CSetLong.h"
#include "platform/base/RecentSlots.h"
#include "platform/xbase/DbfField.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CTMGDB;
class CTMGEventLoader;
class CTMGTagTypes;
class DbfCursor;

// Reads the people of the open data set from the person table "$": one current person whose
// columns stand in the public fields. Finds a person by number or reference number, walks all
// people in person-number order, lists children and works out the co-parents of a person in
// family order. Each loader has its own cursor on the table and closes it when released.
class CTMGPersonLoader {
public:
    static constexpr const char* EmptyDate = "100000000030000000000";

    CTMGPersonLoader() = default;
    ~CTMGPersonLoader();
    CTMGPersonLoader(const CTMGPersonLoader&) = delete;
    CTMGPersonLoader& operator=(const CTMGPersonLoader&) = delete;

    // The current person; Per_No 0 when none. A caller may set Per_No to 0 to make the next
    // LoadPerson read the table again.
    int32_t Per_No = 0;
    int32_t Ref_ID = 0;
    int32_t Father = 0;
    int32_t Mother = 0;
    std::string Last_Edit;
    int32_t DSID = 0;
    std::string Reference;
    std::string Spoulast; // as stored
    std::string Scbuff;   // as stored
    std::string PBirth;
    std::string PDeath;
    std::string Sex;
    std::string Living;
    std::string BirthOrder;
    std::string MultiBirth;
    std::string Adopted;
    std::string Ance_Int;
    std::string Desc_Int;
    std::string CustomFlag;

    int32_t ID() const { return Ref_ID; }
    // The value of the flag with that label (any case; the last of equal labels), or "".
    std::string flag(std::string_view label) const;

    void OpenTable(CTMGDB& db);
    void LoadFields();
    bool LoadPerson(int32_t perNo);
    bool LoadPersonByID(int32_t refId);
    bool LoadByTag(std::string_view tagName, int32_t key);
    bool MoveFirst();
    void MoveNext(bool& found);
    // As MoveNext, loading only Per_No, Ref_ID and CustomFlag.
    bool MoveNextQuick();

    // The current person's children with otherParent (-1: with anyone), in index order.
    CSetLong GetChildren(int32_t otherParent);
    // The other parents of the current person's children and the person's spouses, in the
    // order the person page shows the families: by an event of spouseTagType, then by a
    // marriage, then by the earliest child's birth, each by date. 0 stands for an unknown one.
    CSetLong GetCoParents(CTMGEventLoader& eventLoader, const CTMGTagTypes& tagTypes,
                          bool includeMarriages, int16_t spouseTagType);

    const std::string& CustomFlagField() const { return m_customFlagName; }
    void SetCustomFlagField(const std::string& fieldName);
    const std::string& FlagLabel(int index) const { return m_flagLabels.at(Slot(index)); }
    void SetFlagLabel(int index, const std::string& label) { m_flagLabels.at(Slot(index)) = label; }
    const std::string& FlagFieldName(int index) const { return m_flagNames.at(Slot(index)); }
    const std::string& FlagValue(int index) const { return m_flagValues.at(Slot(index)); }
    void FlagCount(int& count) const { count = m_flagCount; }
    // The place of the flag with that field name in the flag list (names compared without
    // regard to case), or -1.
    int FlagIndex(std::string_view field) const;
    const std::string& TableAlias() const { return m_alias; }

private:
    static size_t Slot(int index) { return static_cast<size_t>(index); }
    bool BelongsToDataSet() const;
    bool TakeCurrentRow();
    void OrderBy(std::string_view tag);
    // The people loaded by number lately, decoded: the same parents, grandparents and siblings
    // are loaded again for every relative's entry, and the table is read-only during a build.
    struct Remembered {
        int32_t Per_No = 0; // 0: an empty slot
        uint32_t Record = 0;
        int32_t Ref_ID = 0, Father = 0, Mother = 0, DSID = 0;
        std::string Last_Edit, Reference, Spoulast, Scbuff, PBirth, PDeath, Sex, Living, BirthOrder,
            MultiBirth, Adopted, Ance_Int, Desc_Int, CustomFlag;
        std::vector<std::string> FlagValues;
    };
    bool Recall(int32_t perNo);
    // The remembered copy of the row the cursor stands on, if any.
    const Remembered* RememberedRow() const;
    void TakeRemembered(const Remembered& r);
    void Remember();
    RecentSlots<Remembered, 1024> m_remembered; // by person number

    CTMGDB* m_db = nullptr;
    int32_t m_dsid = 0;
    std::string m_alias;
    DbfCursor* m_table = nullptr;
    bool m_open = false;
    DbfField m_perNo, m_refId, m_father, m_mother, m_lastEdit, m_dsidField, m_reference, m_spoulast,
        m_scbuff, m_pbirth, m_pdeath, m_sex, m_living, m_birthOrder, m_multiBirth, m_adopted,
        m_anceInt, m_descInt;
    std::string m_customFlagName;
    DbfField m_customFlag;

    int m_flagCount = 0;
    std::vector<std::string> m_flagLabels, m_flagNames, m_flagValues;
    std::vector<DbfField> m_flagFields;
};
