/*
 * Reads one field of whatever record the cursor is on at the moment of the call. Each reader takes
 * the record number from Current() and treats 0, end of file, as blank, so the table is not asked
 * for a record that does not exist.
 */
#include "platform/xbase/DbfField.h"

#include "platform/xbase/DbfCursor.h"
#include "platform/xbase/DbfTable.h"

const DbfFieldInfo& DbfField::Info() const {
    return m_cursor->Table().Fields().at(static_cast<size_t>(m_index));
}

std::string DbfField::Text() const {
    uint32_t recno = m_cursor->Current();
    // At end of file a character field 10 wide gives ten blanks, a memo an empty string.
    if (recno == 0)
        return Info().Memo ? std::string() : std::string(Info().Length, ' ');
    return m_cursor->Table().Text(recno, m_index);
}

std::string DbfField::TrimmedText() const {
    std::string text = Text();
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

double DbfField::Number() const {
    uint32_t recno = m_cursor->Current();
    return recno == 0 ? 0 : m_cursor->Table().Number(recno, m_index);
}

int64_t DbfField::Long() const {
    uint32_t recno = m_cursor->Current();
    return recno == 0 ? 0 : m_cursor->Table().Long(recno, m_index);
}

bool DbfField::True() const {
    uint32_t recno = m_cursor->Current();
    return recno != 0 && m_cursor->Table().Logical(recno, m_index);
}

std::string DbfField::Memo() const {
    return Text();
}

std::string_view DbfField::Raw() const {
    uint32_t recno = m_cursor->Current();
    return recno == 0 ? std::string_view() : m_cursor->Table().Raw(recno, m_index);
}
