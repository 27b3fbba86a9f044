#pragma once

#include "platform/xbase/DbfFieldInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

class DbfCursor;

// A field of the current record of a cursor. At end of file every value reads blank.
// Valid while its cursor lives.
class DbfField {
public:
    DbfField() = default;
    DbfField(const DbfCursor& cursor, int index) : m_cursor(&cursor), m_index(index) {}

    bool IsValid() const { return m_cursor != nullptr; }
    int Index() const { return m_index; }
    const DbfFieldInfo& Info() const;
    const std::string& Name() const { return Info().Name; }
    uint32_t Length() const { return Info().Length; }
    char Type() const { return Info().Type; }

    // UTF-8 text: character fields at full width, memos whole, other types in text form.
    std::string Text() const;
    // Text() without trailing blanks.
    std::string TrimmedText() const;
    double Number() const;
    int64_t Long() const;
    bool True() const;
    // Memo text in UTF-8 ("" when none); for a non-memo field the same as Text().
    std::string Memo() const;
    // The stored bytes in the table's code page.
    std::string_view Raw() const;

private:
    const DbfCursor* m_cursor = nullptr;
    int m_index = -1;
};
