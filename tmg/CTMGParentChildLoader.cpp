/*
 * Walks the rows of table "F" that share one indexed key. SelectTag chooses whether that key is a
 * parent or a child, SeekKey finds its first row, and NextRow copies a row into the public fields
 * and steps on. Between calls m_key and m_onKey carry the walk, so a second seek on the same
 * loader ends the first walk.
 */
#include "tmg/CTMGParentChildLoader.h"

#include "tmg/CTMGDB.h"
#include "tmg/TableFields.h"

CTMGParentChildLoader::~CTMGParentChildLoader() {
    if (m_db)
        m_db->CloseTable(m_alias);
}

// The alias ends in "." so that a bare field name can be appended to it.
void CTMGParentChildLoader::OpenTable(CTMGDB& db) {
    m_alias = db.NewTempAlias() + ".";
    db.OpenTable("F", m_alias);
    const TableFields fields(db, m_alias);
    m_db = &db;
    m_table = &db.GetTableHandle(m_alias);
    fields.Required({{&m_child, "Child"},
                     {&m_parent, "Parent"},
                     {&m_pType, "PType"},
                     {&m_recNo, "RecNo"},
                     {&m_primary, "Primary"},
                     {&m_pNote, "PNote"}});
}

void CTMGParentChildLoader::SelectTag(std::string_view tagName) {
    m_tagName = tagName;
    m_db->SelectTagByHandle(*m_table, tagName);
}

void CTMGParentChildLoader::SeekKey(int32_t key, bool& found) {
    m_key = key;
    m_onKey = m_table->Seek(static_cast<double>(key)) == DbfCursor::Found;
    found = m_onKey;
}

void CTMGParentChildLoader::LoadRow() {
    Child = static_cast<int32_t>(m_child.Long());
    Parent = static_cast<int32_t>(m_parent.Long());
    PType = static_cast<int32_t>(m_pType.Long());
    RecNo = static_cast<int32_t>(m_recNo.Long());
    Primary = m_primary.True();
    PNote = m_pNote.Memo();
}

// Rows marked deleted are passed over before loading, and the cursor then moves to the following
// row with the key. After the call the public fields and the cursor therefore describe different
// rows, and m_onKey already tells whether another candidate exists.
void CTMGParentChildLoader::NextRow(bool& found) {
    const double key = m_key;
    while (m_onKey && m_table->Deleted())
        m_onKey = m_table->SeekNext(key) == DbfCursor::Found;
    found = m_onKey;
    if (!found)
        return;
    LoadRow();
    m_onKey = m_table->SeekNext(key) == DbfCursor::Found;
}

// ShowParent is set only on a match; without one it keeps its former value.
void CTMGParentChildLoader::GetRelationshipType(int32_t parentNo, int32_t childNo, int32_t& pType) {
    pType = -1;
    bool found = false;
    SelectTag("ByParent");
    SeekKey(parentNo, found);
    for (NextRow(found); found; NextRow(found)) {
        if (Child == childNo) {
            ShowParent = true;
            pType = PType;
            return;
        }
    }
}
