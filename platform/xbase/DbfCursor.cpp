/*
 * Moves through a table's records by record number or in the order of the selected tag. m_recno
 * and m_eof say where the cursor is; m_pos is the matching place in the index and counts only
 * while m_positionKnown is set and m_generation equals the index's generation. Moves in tag order
 * refresh the index through Index and then call SetPosition, which updates these fields together.
 * Seeks look up a position for the key and end in Land.
 */
#include "platform/xbase/DbfCursor.h"

#include "platform/base/Ascii.h"
#include "platform/xbase/DbfTable.h"
#include "platform/xbase/TableIndex.h"
#include "platform/xbase/XBaseError.h"

DbfCursor::DbfCursor(std::shared_ptr<DbfTable> table) : m_table(std::move(table)) {
    Top();
}

void DbfCursor::SelectTag(std::string_view name) {
    if (name.empty()) {
        m_index = nullptr;
        m_tagName.clear();
        return;
    }
    // Loaders select their tag before every seek: the tag already selected is only refreshed.
    if (m_index && m_tagsRedefined == m_table->TagsRedefined() &&
        Ascii::EqualsNoCase(name, m_tagName)) {
        m_index->Refresh();
        m_positionKnown = false;
        return;
    }
    m_index = &m_table->Tag(name);
    m_tagName = m_index->Definition().Name;
    m_tagsRedefined = m_table->TagsRedefined();
    // The current record stays the same; SyncPosition looks up its place in the new tag when it is
    // needed.
    m_positionKnown = false;
}

TableIndex& DbfCursor::Index() {
    if (!m_index)
        XBaseError::Raise(XBaseError::TagName, "table " + m_table->Name() + ": no tag is selected");
    m_index->Refresh();
    return *m_index;
}

uint32_t DbfCursor::RecNo() const {
    // Worked out at each call, so the answer follows a table that grows while the cursor is at the
    // end: 5 records give 6.
    return m_eof ? m_table->RecordCount() + 1 : m_recno;
}
uint32_t DbfCursor::RecordCount() const {
    return m_table->RecordCount();
}
bool DbfCursor::Deleted() const {
    return !m_eof && m_table->Deleted(m_recno);
}

void DbfCursor::SetEof() {
    m_eof = true;
    m_recno = m_table->RecordCount() + 1;
    m_positionKnown = false;
}

// Needs a selected tag that is already refreshed, as it uses m_index directly. A position at or
// past Count puts the cursor at the end.
void DbfCursor::SetPosition(std::size_t pos) {
    TableIndex& index = *m_index;
    if (pos >= index.Count()) {
        SetEof();
        m_pos = index.Count();
        return;
    }
    m_eof = false;
    m_pos = pos;
    m_recno = index.RecNoAt(pos);
    m_generation = index.Generation();
    m_positionKnown = true;
}

void DbfCursor::SyncPosition() {
    TableIndex& index = Index();
    if (m_positionKnown && m_generation == index.Generation())
        return;
    // After Go or a change of generation the old m_pos means nothing, so the place is found again
    // from the record number.
    m_pos = m_eof ? index.Count() : index.PositionOf(m_recno);
    m_generation = index.Generation();
    m_positionKnown = true;
}

bool DbfCursor::Top() {
    m_bof = false;
    if (m_index) {
        // Called for the refresh alone, which SetPosition does not do.
        Index();
        SetPosition(0);
        return !m_eof;
    }
    if (m_table->RecordCount() == 0) {
        SetEof();
        return false;
    }
    m_eof = false;
    m_recno = 1;
    return true;
}

bool DbfCursor::Bottom() {
    m_bof = false;
    if (m_index) {
        TableIndex& index = Index();
        if (index.Count() == 0) {
            SetEof();
            return false;
        }
        SetPosition(index.Count() - 1);
        return true;
    }
    if (m_table->RecordCount() == 0) {
        SetEof();
        return false;
    }
    m_eof = false;
    m_recno = m_table->RecordCount();
    return true;
}

bool DbfCursor::Skip(int64_t n) {
    m_bof = false;
    if (m_eof && n < 0) {
        if (!Bottom())
            return false;
        // Bottom has already made one step back: Skip(-1) from the end stays on the last record,
        // and Skip(-2) goes to the one before it.
        ++n;
    } else if (m_eof) {
        return n == 0;
    }
    if (m_index) {
        SyncPosition();
        // Signed arithmetic lets the target fall below zero: position 2 with n = -5 gives -3, so
        // the cursor stops on the first entry with m_bof set.
        int64_t target = static_cast<int64_t>(m_pos) + n;
        if (target < 0) {
            m_bof = true;
            SetPosition(0);
            return false;
        }
        SetPosition(static_cast<size_t>(target));
        return !m_eof;
    }
    int64_t target = static_cast<int64_t>(m_recno) + n;
    if (target < 1) {
        m_bof = true;
        m_recno = 1;
        return false;
    }
    // With 5 records, skipping 2 from record 4 aims at 6 and puts the cursor at the end.
    if (target > static_cast<int64_t>(m_table->RecordCount())) {
        SetEof();
        return false;
    }
    m_recno = static_cast<uint32_t>(target);
    return true;
}

bool DbfCursor::Go(uint32_t recno) {
    m_bof = false;
    if (recno == 0 || recno > m_table->RecordCount()) {
        SetEof();
        return false;
    }
    m_eof = false;
    m_recno = recno;
    // The index is not consulted here, so the record may be one that has no entry in the selected
    // tag.
    m_positionKnown = false;
    return true;
}

std::string DbfCursor::EncodeKey(std::string_view key, bool pad) {
    // Index also refreshes, so callers can use m_index directly after this method.
    TableIndex& index = Index();
    if (index.IsNumeric())
        XBaseError::Raise(XBaseError::Seek, "table " + m_table->Name() + ": tag " +
                                                index.Definition().Name +
                                                " has numeric keys; seek a number");
    std::string bytes = m_table->Codepage().FromUtf8(key);
    // The width counts table bytes, so padding comes after the conversion. At width 5, "AB" gets
    // three blanks; a longer key is not cut.
    if (pad && bytes.size() < index.KeyWidth())
        bytes.resize(index.KeyWidth(), ' ');
    return bytes;
}

// At the end of the index the result is AtEnd whatever matches says. After means that the cursor
// stands on the record at pos although its key is not the one sought.
DbfCursor::SeekResult DbfCursor::Land(std::size_t pos, bool matches) {
    m_bof = false;
    SetPosition(pos);
    if (m_eof)
        return AtEnd;
    return matches ? Found : After;
}

DbfCursor::SeekResult DbfCursor::Seek(std::string_view key) {
    std::string bytes = EncodeKey(key, false);
    size_t pos = m_index->LowerBound(bytes);
    return Land(pos, m_index->Matches(pos, bytes));
}

DbfCursor::SeekResult DbfCursor::SeekExact(std::string_view key) {
    std::string bytes = EncodeKey(key, true);
    size_t pos = m_index->LowerBound(bytes);
    return Land(pos, m_index->Matches(pos, bytes));
}

DbfCursor::SeekResult DbfCursor::Seek(double key) {
    TableIndex& index = Index();
    if (!index.IsNumeric())
        XBaseError::Raise(XBaseError::Seek, "table " + m_table->Name() + ": tag " +
                                                index.Definition().Name +
                                                " has character keys; seek a text");
    size_t pos = index.LowerBound(key);
    return Land(pos, index.Matches(pos, key));
}

// Steps through entries with equal keys. If positions 4 and 5 match, Seek lands on 4, the next
// call on 5 and the one after on 6 with After. A loop must stop at the first result other than
// Found, because a further call would seek from the start and find 4 again.
DbfCursor::SeekResult DbfCursor::SeekNext(std::string_view key) {
    std::string bytes = EncodeKey(key, false);
    SyncPosition();
    // Holds is asked before Matches, as m_pos says nothing useful for a record that is not in the
    // tag.
    if (m_eof || !m_index->Holds(m_recno) || !m_index->Matches(m_pos, bytes))
        return Seek(key);
    return Land(m_pos + 1, m_index->Matches(m_pos + 1, bytes));
}

// Takes the same steps as the text form, but the number needs no encoding or padding and is
// compared as given.
DbfCursor::SeekResult DbfCursor::SeekNext(double key) {
    TableIndex& index = Index();
    SyncPosition();
    if (m_eof || !index.Holds(m_recno) || !index.Matches(m_pos, key))
        return Seek(key);
    return Land(m_pos + 1, index.Matches(m_pos + 1, key));
}
