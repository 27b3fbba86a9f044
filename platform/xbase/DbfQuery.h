#pragma once

#include "platform/xbase/KeyExpression.h"

#include <optional>
#include <string_view>

class DbfCursor;

// A filtered walk over a cursor in its current order: the records for which a query
// expression is true (all records when there is none).
class DbfQuery {
public:
    explicit DbfQuery(DbfCursor& cursor) : m_cursor(cursor) {}

    // Throws XBaseError (Expression) when the text is not a logical expression.
    void SetQuery(std::string_view expression);
    bool Top();
    bool Skip();
    DbfCursor& Cursor() const { return m_cursor; }

private:
    bool SkipToMatch(bool found);

    DbfCursor& m_cursor;
    std::optional<KeyExpression> m_query;
};
