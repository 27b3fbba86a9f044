#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DbfTable;

// A compiled xBase expression over one table's records, as used by index keys, tag filters
// and queries: field names, numbers, 'strings', .T./.F., + - * /, comparisons (= == <> # !=
// < <= > >= $), .AND. .OR. .NOT. (also !), parentheses and the functions STR, UPPER, LOWER,
// PADR, PADL, LEFT, RIGHT, SUBSTR, TRIM, RTRIM, LTRIM, ALLTRIM, DTOS, VAL, IIF, DELETED and
// RECNO. Character values are the table's code-page bytes, compared unsigned.
class KeyExpression {
public:
    enum class Kind { Character, Number, Logical };
    struct Value {
        Kind kind = Kind::Character;
        double number = 0;
        bool logical = false;
        std::string text;
    };

    // Throws XBaseError (Expression) naming the table and the expression.
    KeyExpression(const DbfTable& table, std::string_view expression);
    ~KeyExpression();
    KeyExpression(KeyExpression&&) noexcept;
    KeyExpression& operator=(KeyExpression&&) noexcept;

    Kind ResultKind() const;
    // The width of a character result when every record gives the same width, else 0.
    uint32_t Width() const;
    Value Evaluate(uint32_t recno) const;
    bool IsTrue(uint32_t recno) const;
    // The fields the expression reads (indexes into the table's fields, each once), with -1
    // standing for the deleted flag; an index only depends on these.
    std::vector<int> ReadFields() const;

    struct Node;

private:
    const DbfTable* m_table;
    std::unique_ptr<Node> m_root;
};
