/*
 * Walks a cursor forward and stops on records for which the query expression is true. Top and Skip
 * first move the cursor, then share SkipToMatch, which steps on until a match or the end.
 */
#include "platform/xbase/DbfQuery.h"

#include "platform/xbase/DbfCursor.h"
#include "platform/xbase/DbfTable.h"
#include "platform/xbase/XBaseError.h"

void DbfQuery::SetQuery(std::string_view expression) {
    if (expression.empty()) {
        m_query.reset();
        return;
    }
    KeyExpression query(m_cursor.Table(), expression);
    if (query.ResultKind() != KeyExpression::Kind::Logical)
        XBaseError::Raise(XBaseError::Expression, "table " + m_cursor.Table().Name() +
                                                      ": the query \"" + std::string(expression) +
                                                      "\" is not logical");
    // Replaced only after the check has passed, so a rejected expression leaves the former query
    // in force.
    m_query = std::move(query);
}

bool DbfQuery::SkipToMatch(bool found) {
    while (found && m_query && !m_query->IsTrue(m_cursor.RecNo()))
        found = m_cursor.Skip();
    return found;
}

bool DbfQuery::Top() {
    return SkipToMatch(m_cursor.Top());
}
bool DbfQuery::Skip() {
    return SkipToMatch(m_cursor.Skip());
}
