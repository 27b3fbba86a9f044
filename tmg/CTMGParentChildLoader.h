#pragma once

#include "platform/xbase/DbfField.h"

#include <cstdint>
#include <string>
#include <string_view>

class CTMGDB;
class DbfCursor;

// Reader of TMG's parent-child relationship table "F": the children of a parent (tag
// "ByParent") or the parents of a child (tag "ByChild"), one row at a time in the public
// fields, and the relationship type between a given parent and child.
//
// A walk is SelectTag, SeekKey, then NextRow until found is false. NextRow delivers the current
// row and moves on at once, so the fields describe the row that call delivered. One walk must
// end before another begins on the same loader.
class CTMGParentChildLoader {
public:
    CTMGParentChildLoader() = default;
    ~CTMGParentChildLoader();
    CTMGParentChildLoader(const CTMGParentChildLoader&) = delete;
    CTMGParentChildLoader& operator=(const CTMGParentChildLoader&) = delete;

    // The current row.
    int32_t Child = 0;
    int32_t Parent = 0;
    int32_t PType = 0;
    int32_t RecNo = 0;
    bool Primary = false;
    std::string PNote; // as stored, not trimmed

    // From which side the current row is shown: true when seen from the child (the other
    // person is the parent). Callers set it before turning the row into a tag.
    bool ShowParent = false;

    // Opens "F" under a temporary alias; a missing table or field is the database's error.
    void OpenTable(CTMGDB& db);
    void SelectTag(std::string_view tagName);
    void SeekKey(int32_t key, bool& found);
    void NextRow(bool& found);
    // The type recorded between parentNo and childNo (the first such row in parent order),
    // -1 when they are not related. Leaves "ByParent" selected.
    void GetRelationshipType(int32_t parentNo, int32_t childNo, int32_t& pType);

private:
    void LoadRow();

    CTMGDB* m_db = nullptr;
    std::string m_alias;
    DbfCursor* m_table = nullptr;
    DbfField m_child, m_parent, m_pType, m_recNo, m_primary, m_pNote;
    std::string m_tagName;
    int32_t m_key = 0;
    bool m_onKey = false; // the last seek or step ended on a row with the key
};
