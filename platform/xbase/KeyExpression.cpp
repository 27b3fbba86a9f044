/*
 * Compiles an xBase expression into a tree once and then evaluates that tree against one record at
 * a time. Parser resolves field names through the table, checks the kinds of operands and works
 * out fixed text widths, so that mistakes in these surface at construction and not in the middle
 * of a table. Eval walks the tree recursively and relies on those checks: it reads the number,
 * logical or text of a value without testing its kind again. Text stays in the table's code page
 * throughout, so widths, cuts and comparisons count bytes.
 */
#include "platform/xbase/KeyExpression.h"

#include "platform/base/Ascii.h"
#include "platform/xbase/DbfTable.h"
#include "platform/xbase/FixedNumber.h"
#include "platform/xbase/XBaseError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

using Kind = KeyExpression::Kind;
using Value = KeyExpression::Value;

// One operation of the tree, owning its operands in args. The kind and width are settled while
// parsing and do not depend on a record; Eval copies the kind into the result.
struct KeyExpression::Node {
    enum class Op {
        Field,
        Constant,
        Deleted,
        RecNo,
        Str,
        Upper,
        Lower,
        PadR,
        PadL,
        Left,
        Right,
        Substr,
        RTrim,
        LTrim,
        AllTrim,
        Dtos,
        Val,
        Iif,
        Add,
        Subtract,
        Multiply,
        Divide,
        Negate,
        Not,
        And,
        Or,
        Equal,
        ExactEqual,
        NotEqual,
        Less,
        LessEqual,
        Greater,
        GreaterEqual,
        Contains
    };
    Op op = Op::Constant;
    Kind kind = Kind::Character;
    uint32_t width = 0; // fixed width of a character result, 0 when it varies
    // An index into the table's fields, set for Op::Field only; constant likewise matters for
    // Op::Constant only.
    int field = -1;
    Value constant;
    std::vector<std::unique_ptr<Node>> args;
};

namespace {

using Node = KeyExpression::Node;
using Op = Node::Op;

// STR(n, width, decimals): right-aligned, rounded; asterisks when it does not fit.
std::string FormatStr(double value, int width, int decimals) {
    if (width <= 0)
        return {};
    // Halves round away from zero, as xBase does (printf would round them to even).
    double scale = std::pow(10.0, decimals);
    // Rounding before formatting settles the halves: 2.5 with 0 decimals becomes 3 here, where
    // printf alone would write 2.
    double rounded = std::round(value * scale) / scale;
    std::string text = FixedNumber::Format(rounded, width, decimals);
    // Format pads up to width, so a different size means the number is too long: 12345 in a width
    // of 3 gives three asterisks.
    if (text.size() != static_cast<size_t>(width))
        return std::string(static_cast<size_t>(width), '*');
    return text;
}

// A recursive-descent parser with one method for each level of precedence, from ParseOr, which
// binds loosest, to ParsePrimary. Each method leaves m_pos behind what it has taken, and the
// operators it does not know are left to its callers.
class Parser {
public:
    Parser(const DbfTable& table, std::string_view text) : m_table(table), m_text(text) {}

    // Text left over after a full expression is an error, since no level could use it: "NAME )"
    // fails at position 6, counted from 1.
    std::unique_ptr<Node> ParseAll() {
        auto node = ParseOr();
        SkipBlanks();
        if (m_pos != m_text.size())
            Fail("unexpected text at position " + std::to_string(m_pos + 1));
        return node;
    }

private:
    // Being [[noreturn]], it can end ParseCall, which has no value to return there.
    [[noreturn]] void Fail(const std::string& what) const {
        XBaseError::Raise(XBaseError::Expression, "table " + m_table.Name() + ": expression \"" +
                                                      std::string(m_text) + "\": " + what);
    }

    void SkipBlanks() {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }
    // Takes token if it comes next; otherwise only blanks have been passed. Just the expression's
    // side is upper-cased, so tokens must be given in upper case. The match is a plain prefix
    // test, which makes the order of attempts matter where one token begins another.
    bool Accept(std::string_view token) {
        SkipBlanks();
        // m_pos never passes the end of the text, so the subtraction cannot wrap.
        if (m_text.size() - m_pos < token.size())
            return false;
        for (size_t i = 0; i < token.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(m_text[m_pos + i])) != token[i])
                return false;
        m_pos += token.size();
        return true;
    }
    void Expect(std::string_view token) {
        if (!Accept(token))
            Fail("expected \"" + std::string(token) + "\" at position " +
                 std::to_string(m_pos + 1));
    }

    // The width stays 0, that is varying, unless the caller sets it on the new node.
    static std::unique_ptr<Node> Make(Op op, Kind kind, std::vector<std::unique_ptr<Node>> args) {
        auto node = std::make_unique<Node>();
        node->op = op;
        node->kind = kind;
        node->args = std::move(args);
        return node;
    }
    // Filled by push_back because an initializer list would have to copy the unique_ptrs.
    std::vector<std::unique_ptr<Node>> Pair(std::unique_ptr<Node> a, std::unique_ptr<Node> b) {
        std::vector<std::unique_ptr<Node>> v;
        v.push_back(std::move(a));
        v.push_back(std::move(b));
        return v;
    }
    // Kinds are not converted into one another; an expression has to do that itself with STR() or
    // VAL().
    void RequireKind(const Node& node, Kind kind, const char* what) {
        if (node.kind != kind)
            Fail(std::string(what) + " needs a " +
                 (kind == Kind::Number    ? "number"
                  : kind == Kind::Logical ? "logical"
                                          : "character") +
                 " argument");
    }

    // or -> and { .OR. and }
    std::unique_ptr<Node> ParseOr() {
        // The loop nests to the left: A .OR. B .OR. C becomes (A or B) or C. Kinds are checked
        // only after the right side has been parsed, so a syntax error there is reported first.
        auto left = ParseAnd();
        while (Accept(".OR.")) {
            auto right = ParseAnd();
            RequireKind(*left, Kind::Logical, ".OR.");
            RequireKind(*right, Kind::Logical, ".OR.");
            left = Make(Op::Or, Kind::Logical, Pair(std::move(left), std::move(right)));
        }
        return left;
    }
    // and -> not { .AND. not }
    std::unique_ptr<Node> ParseAnd() {
        // Sits below ParseOr, so A .OR. B .AND. C means A or (B and C).
        auto left = ParseNot();
        while (Accept(".AND.")) {
            auto right = ParseNot();
            RequireKind(*left, Kind::Logical, ".AND.");
            RequireKind(*right, Kind::Logical, ".AND.");
            left = Make(Op::And, Kind::Logical, Pair(std::move(left), std::move(right)));
        }
        return left;
    }
    // not -> (.NOT. | !) not | comparison
    std::unique_ptr<Node> ParseNot() {
        SkipBlanks();
        // "!" directly followed by "=" is the operator "!=" and not a negation. The characters are
        // looked at without Accept, hence the blanks skipped first.
        bool bang = m_pos < m_text.size() && m_text[m_pos] == '!' &&
                    (m_pos + 1 >= m_text.size() || m_text[m_pos + 1] != '=');
        if (Accept(".NOT.") || (bang && Accept("!"))) {
            // The operand reaches down to a whole comparison, so .NOT. A = B negates the result of
            // A = B; the recursion also allows several negations in a row.
            auto operand = ParseNot();
            RequireKind(*operand, Kind::Logical, ".NOT.");
            std::vector<std::unique_ptr<Node>> args;
            args.push_back(std::move(operand));
            return Make(Op::Not, Kind::Logical, std::move(args));
        }
        return ParseComparison();
    }
    // comparison -> sum [ op sum ]
    std::unique_ptr<Node> ParseComparison() {
        // Takes one comparison at most. In A = B = C the second "=" stays unread and ParseAll
        // rejects it.
        auto left = ParseSum();
        // Longer tokens must come before their own beginnings. Were "<" tried ahead of "<=", it
        // would match and leave "=" where ParseSum expects an operand.
        static const std::pair<const char*, Op> ops[] = {
            {"==", Op::ExactEqual}, {"<>", Op::NotEqual},     {"!=", Op::NotEqual},
            {"<=", Op::LessEqual},  {">=", Op::GreaterEqual}, {"=", Op::Equal},
            {"#", Op::NotEqual},    {"<", Op::Less},          {">", Op::Greater},
            {"$", Op::Contains}};
        for (const auto& [token, op] : ops) {
            if (Accept(token)) {
                auto right = ParseSum();
                if (left->kind != right->kind)
                    Fail(std::string("both sides of \"") + token + "\" must be of one type");
                // Checking the left side is enough, as both sides are known to be of one kind by
                // now.
                if (op == Op::Contains)
                    RequireKind(*left, Kind::Character, "$");
                return Make(op, Kind::Logical, Pair(std::move(left), std::move(right)));
            }
        }
        return left;
    }
    // sum -> product { (+ | -) product }
    std::unique_ptr<Node> ParseSum() {
        auto left = ParseProduct();
        for (;;) {
            Op op;
            if (Accept("+"))
                op = Op::Add;
            else if (PeekMinus())
                op = Op::Subtract;
            else
                return left;
            auto right = ParseProduct();
            // Also keeps logicals out when both sides are logical, which equal kinds alone would
            // let through.
            if (left->kind != right->kind || left->kind == Kind::Logical)
                Fail("\"+\" and \"-\" need two numbers or two character values");
            // The kind and width are read before Pair moves the operands away.
            Kind kind = left->kind;
            // The sum is fixed only when both sides are: widths 10 and 5 give 15, but a trimmed
            // side of width 0 makes the whole vary. This holds for "-" as well, because it moves
            // blanks without dropping them.
            uint32_t width = kind == Kind::Character && left->width && right->width
                                 ? left->width + right->width
                                 : 0;
            left = Make(op, kind, Pair(std::move(left), std::move(right)));
            left->width = width;
        }
    }
    // Consumes the minus sign when it returns true. The "-" of "->" is left alone, since that
    // belongs to an alias.
    bool PeekMinus() {
        SkipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == '-' &&
            (m_pos + 1 >= m_text.size() || m_text[m_pos + 1] != '>')) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // product -> unary { (* | /) unary }
    std::unique_ptr<Node> ParseProduct() {
        // Operands come from ParseUnary, so a sign binds tighter than "*": -2 * 3 is (-2) * 3.
        // Equal operators group to the left, which makes 8 / 4 / 2 equal to 1.
        auto left = ParseUnary();
        for (;;) {
            Op op;
            if (Accept("*"))
                op = Op::Multiply;
            else if (Accept("/"))
                op = Op::Divide;
            else
                return left;
            auto right = ParseUnary();
            RequireKind(*left, Kind::Number, "\"*\" and \"/\"");
            RequireKind(*right, Kind::Number, "\"*\" and \"/\"");
            left = Make(op, Kind::Number, Pair(std::move(left), std::move(right)));
        }
    }
    // unary -> - unary | primary
    std::unique_ptr<Node> ParseUnary() {
        if (PeekMinus()) {
            auto operand = ParseUnary();
            RequireKind(*operand, Kind::Number, "\"-\"");
            std::vector<std::unique_ptr<Node>> args;
            args.push_back(std::move(operand));
            return Make(Op::Negate, Kind::Number, std::move(args));
        }
        return ParsePrimary();
    }
    // primary -> number | string | .T. | .F. | ( or ) | name [ ( args ) ] | alias -> field
    std::unique_ptr<Node> ParsePrimary() {
        SkipBlanks();
        if (m_pos >= m_text.size())
            Fail("unexpected end");
        char c = m_text[m_pos];
        // Must come before the number branch, which also accepts a leading point as in .5. After a
        // match m_pos is past all three characters, so the letter is two back.
        if (Accept(".T.") || Accept(".F.")) {
            auto node = Make(Op::Constant, Kind::Logical, {});
            node->constant.kind = Kind::Logical;
            node->constant.logical =
                std::toupper(static_cast<unsigned char>(m_text[m_pos - 2])) == 'T';
            return node;
        }
        // Parentheses start again at the loosest level, so a complete logical expression may stand
        // inside them.
        if (Accept("(")) {
            auto node = ParseOr();
            Expect(")");
            return node;
        }
        if (c == '\'' || c == '"') {
            // The string runs to the next quote of the same sort, so it may contain the other sort
            // but not its own.
            size_t end = m_text.find(c, m_pos + 1);
            if (end == std::string_view::npos)
                Fail("a string has no closing quote");
            auto node = Make(Op::Constant, Kind::Character, {});
            // Literals are UTF-8 like the expression; records hold code-page bytes.
            node->constant.text =
                m_table.Codepage().FromUtf8(m_text.substr(m_pos + 1, end - m_pos - 1));
            // Measured after the conversion: an accented letter of two UTF-8 bytes counts as one
            // in Windows-1252. An empty literal has width 0 and so counts as varying in a sum.
            node->width = static_cast<uint32_t>(node->constant.text.size());
            m_pos = end + 1;
            return node;
        }
        // Only digits and points are taken. Signs are left to ParseUnary, and an exponent is not
        // part of a number: 1E3 stops after the 1.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            size_t start = m_pos;
            while (
                m_pos < m_text.size() &&
                (std::isdigit(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '.'))
                ++m_pos;
            auto node = Make(Op::Constant, Kind::Number, {});
            node->constant.kind = Kind::Number;
            node->constant.number =
                std::atof(std::string(m_text.substr(start, m_pos - start)).c_str());
            return node;
        }
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != '_')
            Fail("unexpected \"" + std::string(1, c) + "\" at position " +
                 std::to_string(m_pos + 1));
        std::string name = ReadName();
        // The alias is dropped unchecked: CUST->NAME is looked up as NAME.
        if (Accept("->"))
            name = ReadName(); // a table alias: every field is of this table
        // Only a parenthesis makes a name a function, so a field called LEFT remains usable by its
        // bare name.
        if (Accept("("))
            return ParseCall(name);
        int field = m_table.FieldIndex(name);
        if (field < 0)
            Fail("no field named " + name);
        return FieldNode(field);
    }
    // Returns the name in upper case, which ParseCall needs to match it against its function
    // names.
    std::string ReadName() {
        SkipBlanks();
        size_t start = m_pos;
        while (m_pos < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
            ++m_pos;
        if (start == m_pos)
            Fail("expected a name at position " + std::to_string(m_pos + 1));
        return Ascii::Upper(m_text.substr(start, m_pos - start));
    }
    std::unique_ptr<Node> FieldNode(int field) {
        const DbfFieldInfo& info = m_table.Fields()[static_cast<size_t>(field)];
        // Character is the starting point, so a date field counts as text and can go straight into
        // DTOS() or a sum. Numbers, logicals and memos keep width 0. The 14 of a T field belongs
        // to the text form that Eval fetches for it, not to its stored bytes.
        auto node = Make(Op::Field, Kind::Character, {});
        node->field = field;
        if (info.IsNumber())
            node->kind = Kind::Number;
        else if (info.Type == 'L')
            node->kind = Kind::Logical;
        else if (info.Type == 'T')
            node->width = 14;
        else if (!info.Memo)
            node->width = info.Type == '0' ? info.Length : info.Length;
        return node;
    }
    // Parses all arguments before looking at the name, then checks their number and kinds for that
    // function. An unknown name is therefore reported only after its arguments have parsed.
    std::unique_ptr<Node> ParseCall(const std::string& name) {
        std::vector<std::unique_ptr<Node>> args;
        if (!Accept(")")) {
            do
                args.push_back(ParseOr());
            while (Accept(","));
            Expect(")");
        }
        // Has to run before a branch touches args[i], as nothing else ensures that the argument
        // exists.
        auto count = [&](size_t low, size_t high) {
            if (args.size() < low || args.size() > high)
                Fail(name + "() takes " + std::to_string(low) +
                     (low == high ? "" : " to " + std::to_string(high)) + " arguments");
        };
        // Gives -1 when the value is not a plain number literal and so not known until a record is
        // read. A negative literal also ends here, because it parses as a Negate node.
        auto constantNumber = [&](size_t i) -> int {
            if (args[i]->op != Op::Constant || args[i]->kind != Kind::Number)
                return -1;
            return static_cast<int>(args[i]->constant.number);
        };
        // Moves args into the new node, so whatever a branch needs from them, such as a width,
        // must be read before this is called.
        auto make = [&](Op op, Kind kind) { return Make(op, kind, std::move(args)); };
        if (name == "DELETED") {
            count(0, 0);
            return make(Op::Deleted, Kind::Logical);
        }
        if (name == "RECNO") {
            count(0, 0);
            return make(Op::RecNo, Kind::Number);
        }
        if (name == "STR") {
            count(1, 3);
            RequireKind(*args[0], Kind::Number, "STR");
            for (size_t i = 1; i < args.size(); ++i)
                RequireKind(*args[i], Kind::Number, "STR");
            // The default of 10 must agree with the one in Eval. STR(N, 5) has a fixed width of 5,
            // whereas a width taken from a field leaves it varying.
            int width = args.size() > 1 ? constantNumber(1) : 10;
            auto node = make(Op::Str, Kind::Character);
            node->width = width > 0 ? static_cast<uint32_t>(width) : 0;
            return node;
        }
        if (name == "UPPER" || name == "LOWER" || name == "TRIM" || name == "RTRIM" ||
            name == "LTRIM" || name == "ALLTRIM" || name == "DTOS" || name == "VAL") {
            count(1, 1);
            if (name == "VAL") {
                RequireKind(*args[0], Kind::Character, "VAL");
                return make(Op::Val, Kind::Number);
            }
            RequireKind(*args[0], Kind::Character, name.c_str());
            uint32_t width = args[0]->width;
            Op op = name == "UPPER"     ? Op::Upper
                    : name == "LOWER"   ? Op::Lower
                    : name == "DTOS"    ? Op::Dtos
                    : name == "LTRIM"   ? Op::LTrim
                    : name == "ALLTRIM" ? Op::AllTrim
                                        : Op::RTrim;
            auto node = make(op, Kind::Character);
            // Changing case keeps the argument's width, DTOS() is cut or padded to 8, and the
            // trims depend on the record.
            node->width = (op == Op::Upper || op == Op::Lower) ? width : op == Op::Dtos ? 8 : 0;
            return node;
        }
        if (name == "PADR" || name == "PADL" || name == "LEFT" || name == "RIGHT") {
            count(2, name.starts_with("PAD") ? 3 : 2);
            RequireKind(*args[0], Kind::Character, name.c_str());
            RequireKind(*args[1], Kind::Number, name.c_str());
            int width = constantNumber(1);
            Op op = name == "PADR"   ? Op::PadR
                    : name == "PADL" ? Op::PadL
                    : name == "LEFT" ? Op::Left
                                     : Op::Right;
            bool pads = op == Op::PadR || op == Op::PadL;
            uint32_t inner = args[0]->width;
            auto node = make(op, Kind::Character);
            // Padding reaches the asked width from any input, but LEFT() and RIGHT() can only
            // shorten. LEFT(X, 5) is thus 5 wide for an X of width 10 and varying for one of width
            // 3.
            if (width >= 0 && (pads || (inner && inner >= static_cast<uint32_t>(width))))
                node->width = static_cast<uint32_t>(width);
            return node;
        }
        // The width stays 0, so a key with SUBSTR() in it counts as varying even when start and
        // length are literals.
        if (name == "SUBSTR") {
            count(2, 3);
            RequireKind(*args[0], Kind::Character, "SUBSTR");
            return make(Op::Substr, Kind::Character);
        }
        if (name == "IIF") {
            count(3, 3);
            RequireKind(*args[0], Kind::Logical, "IIF");
            if (args[1]->kind != args[2]->kind)
                Fail("IIF() needs two values of one type");
            Kind kind = args[1]->kind;
            // Either branch may be chosen for a record, so the width is fixed only when both
            // agree.
            uint32_t width = args[1]->width == args[2]->width ? args[1]->width : 0;
            auto node = make(Op::Iif, kind);
            node->width = width;
            return node;
        }
        Fail("unknown function " + name + "()");
    }

    const DbfTable& m_table;
    std::string_view m_text;
    // The next unread character, counted from 0; messages add 1.
    size_t m_pos = 0;
};

// Returns -1, 0 or 1. Looking at the kind of a is enough, as the parser lets only values of one
// kind meet. Text is ordered by its code-page bytes with trailing blanks counted, so "AB" sorts
// before "AB" and a blank; false sorts before true.
int Compare(const Value& a, const Value& b) {
    if (a.kind == Kind::Number)
        return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    if (a.kind == Kind::Logical)
        return static_cast<int>(a.logical) - static_cast<int>(b.logical);
    int r = a.text.compare(b.text);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Removes blanks only; tabs and zero bytes at the end stay.
std::string RTrimText(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Computes node for one record, which must be in 1..RecordCount(). Only the member that matches
// the kind is filled in.
Value Eval(const Node& node, const DbfTable& table, uint32_t recno) {
    Value v;
    v.kind = node.kind;
    // Evaluates the operand anew at each call, and not before. Cases that need a value twice keep
    // it in a variable, and those that skip an operand do no work for it.
    auto arg = [&](size_t i) { return Eval(*node.args[i], table, recno); };
    auto count = [&](size_t i) {
        double n = Eval(*node.args[i], table, recno).number;
        // Keeps the cast in range and bounds how much padding an expression can ask for: -3
        // becomes 0, 2.9 becomes 2, and anything above a million becomes a million.
        return n <= 0 ? size_t{0} : n > 1e6 ? size_t{1000000} : static_cast<size_t>(n);
    };
    switch (node.op) {
    case Op::Field: {
        const DbfFieldInfo& info = table.Fields()[static_cast<size_t>(node.field)];
        // Memos must be sorted out before the last branch, because the record holds only a pointer
        // to them. The raw bytes taken there keep their trailing blanks, so the text has the full
        // width that FieldNode noted.
        if (node.kind == Kind::Number)
            v.number = table.Number(recno, node.field);
        else if (node.kind == Kind::Logical)
            v.logical = table.Logical(recno, node.field);
        else if (info.Memo)
            v.text = std::string(table.MemoBytes(recno, node.field));
        else if (info.Type == 'T')
            v.text = table.Text(recno, node.field);
        else
            v.text = std::string(table.Raw(recno, node.field));
        return v;
    }
    case Op::Constant:
        return node.constant;
    case Op::Deleted:
        v.logical = table.Deleted(recno);
        return v;
    case Op::RecNo:
        v.number = recno;
        return v;
    case Op::Str: {
        double n = arg(0).number;
        int width = node.args.size() > 1 ? static_cast<int>(count(1)) : 10;
        // Width is held to 255 and decimals to 100. STR(3.7) uses the defaults and gives nine
        // blanks and a 4.
        int decimals = node.args.size() > 2 ? static_cast<int>(std::min<size_t>(count(2), 100)) : 0;
        v.text = FormatStr(n, std::min(width, 255), decimals);
        return v;
    }
    case Op::Upper:
    case Op::Lower: {
        v.text = arg(0).text;
        const CodePage& cp = table.Codepage();
        // Works byte for byte, so the width is unchanged. Upper goes by the code page and covers
        // its accented letters, while Lower changes A to Z only.
        for (char& c : v.text) {
            auto byte = static_cast<unsigned char>(c);
            if (node.op == Op::Upper)
                c = static_cast<char>(cp.UpperByte(byte));
            else if (byte >= 'A' && byte <= 'Z')
                c = static_cast<char>(byte + 32);
        }
        return v;
    }
    case Op::RTrim:
        v.text = RTrimText(arg(0).text);
        return v;
    case Op::LTrim:
    case Op::AllTrim: {
        std::string text = arg(0).text;
        // Text made up of blanks only has no such position and becomes empty.
        size_t start = text.find_first_not_of(' ');
        text = start == std::string::npos ? std::string() : text.substr(start);
        v.text = node.op == Op::AllTrim ? RTrimText(text) : text;
        return v;
    }
    case Op::Dtos:
        // Cut and padded, the result has the 8 bytes that ParseCall promised, even for shorter
        // text.
        v.text = arg(0).text.substr(0, 8);
        v.text.resize(8, ' ');
        return v;
    case Op::Val: {
        std::string text = arg(0).text;
        // Reads as far as the text looks like a number: "12AB" gives 12 and "AB" gives 0.
        v.number = std::atof(text.c_str());
        return v;
    }
    case Op::PadR:
    case Op::PadL:
    case Op::Left:
    case Op::Right: {
        std::string text = arg(0).text;
        size_t n = count(1);
        char fill = ' ';
        if (node.args.size() > 2) {
            // Just the first byte of the third argument is used, or a blank when it is empty.
            std::string f = arg(2).text;
            fill = f.empty() ? ' ' : f[0];
        }
        // Text that is too long keeps its left end in PADR and its right end in PADL: "ABCDE" to 3
        // gives "ABC" or "CDE". Shorter text is filled on the opposite side, while LEFT() and
        // RIGHT() return it as it is.
        if (node.op == Op::Left)
            v.text = text.substr(0, n);
        else if (node.op == Op::Right)
            v.text = text.size() > n ? text.substr(text.size() - n) : text;
        else if (text.size() >= n)
            v.text = node.op == Op::PadR ? text.substr(0, n) : text.substr(text.size() - n);
        else if (node.op == Op::PadR)
            v.text = text + std::string(n - text.size(), fill);
        else
            v.text = std::string(n - text.size(), fill) + text;
        return v;
    }
    case Op::Substr: {
        std::string text = arg(0).text;
        size_t start = count(1);
        // Positions count from 1, and 0 is taken as 1: SUBSTR("ABCDE", 2, 3) gives "BCD". A start
        // past the end gives empty text, which the test below ensures, since substr would throw
        // there.
        start = start == 0 ? 0 : start - 1;
        size_t n = node.args.size() > 2 ? count(2) : std::string::npos;
        v.text = start < text.size() ? text.substr(start, n) : std::string();
        return v;
    }
    case Op::Iif:
        // Only the chosen branch is evaluated; both have the node's kind.
        return arg(0).logical ? arg(1) : arg(2);
    case Op::Add:
    case Op::Subtract: {
        Value a = arg(0), b = arg(1);
        if (node.kind == Kind::Number) {
            v.number = node.op == Op::Add ? a.number + b.number : a.number - b.number;
        } else if (node.op == Op::Add) {
            v.text = a.text + b.text;
        } else { // "-" moves the left side's trailing blanks to the end
            // "AB" with two blanks minus "CD" gives "ABCD" and two blanks, so the length stays 4 +
            // 2 = 6.
            std::string left = RTrimText(a.text);
            v.text = left + b.text + std::string(a.text.size() - left.size(), ' ');
        }
        return v;
    }
    case Op::Multiply:
        v.number = arg(0).number * arg(1).number;
        return v;
    case Op::Divide: {
        double d = arg(1).number;
        // Division by zero yields 0 and does not fail, so such a record still gets a key.
        v.number = d == 0 ? 0 : arg(0).number / d;
        return v;
    }
    case Op::Negate:
        v.number = -arg(0).number;
        return v;
    case Op::Not:
        v.logical = !arg(0).logical;
        return v;
    case Op::And:
        // The right side is evaluated only when the left is true; Or below skips it when the left
        // is true.
        v.logical = arg(0).logical && arg(1).logical;
        return v;
    case Op::Or:
        v.logical = arg(0).logical || arg(1).logical;
        return v;
    case Op::Contains: {
        // The left side is what is searched for: "B" $ "ABC" is true. Empty text is found
        // everywhere.
        v.logical = arg(1).text.find(arg(0).text) != std::string::npos;
        return v;
    }
    case Op::Equal: {
        Value a = arg(0), b = arg(1);
        // The order of the sides matters: "ABC" = "AB" is true, "AB" = "ABC" is not, and an empty
        // right side matches everything. The second test covers a right side that is longer by
        // blanks alone, as in a padded field.
        if (a.kind == Kind::Character) // the left side begins with the right side
            v.logical = a.text.compare(0, b.text.size(), b.text) == 0 ||
                        RTrimText(a.text) == RTrimText(b.text);
        else
            v.logical = Compare(a, b) == 0;
        return v;
    }
    case Op::ExactEqual: {
        Value a = arg(0), b = arg(1);
        // Lengths count except for trailing blanks, so "AB" equals "AB" with blanks after it but
        // not "ABC".
        if (a.kind == Kind::Character)
            v.logical = RTrimText(a.text) == RTrimText(b.text);
        else
            v.logical = Compare(a, b) == 0;
        return v;
    }
    case Op::NotEqual:
    case Op::Less:
    case Op::LessEqual:
    case Op::Greater:
    case Op::GreaterEqual: {
        // One three-way result serves all five operators.
        int r = Compare(arg(0), arg(1));
        v.logical = node.op == Op::NotEqual    ? r != 0
                    : node.op == Op::Less      ? r < 0
                    : node.op == Op::LessEqual ? r <= 0
                    : node.op == Op::Greater   ? r > 0
                                               : r >= 0;
        return v;
    }
    }
    // Each operation returns from its own case. A new Op needs a case too, or it would end here
    // with a value that was never computed.
    return v;
}

} // namespace

// Throws an XBaseError when the expression does not parse. The table is kept by pointer and must
// outlive this object; the expression text is needed only during the call, as literals are copied
// into the tree.
KeyExpression::KeyExpression(const DbfTable& table, std::string_view expression)
    : m_table(&table), m_root(Parser(table, expression).ParseAll()) {}

// Defined here because destroying or replacing the tree needs the complete Node, which only this
// file has.
KeyExpression::~KeyExpression() = default;
KeyExpression::KeyExpression(KeyExpression&&) noexcept = default;
KeyExpression& KeyExpression::operator=(KeyExpression&&) noexcept = default;

Kind KeyExpression::ResultKind() const {
    return m_root->kind;
}
// Known without reading a record; 0 for varying text as well as for numbers and logicals.
uint32_t KeyExpression::Width() const {
    return m_root->width;
}

Value KeyExpression::Evaluate(uint32_t recno) const {
    return Eval(*m_root, *m_table, recno);
}

// Lists each field the tree mentions once, with -1 for the deleted flag, which is the numbering
// DbfTable::OldRecordEdits uses. Both branches of an IIF() are included, since either may decide
// the value for some record.
std::vector<int> KeyExpression::ReadFields() const {
    std::vector<int> fields;
    std::vector<const Node*> pending{m_root.get()};
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        // -2 marks a node that reads nothing stored and is filtered out below. RECNO() is one of
        // these, as editing a record does not change its number.
        int field = node->op == Op::Field ? node->field : node->op == Op::Deleted ? -1 : -2;
        if (field >= -1 && std::find(fields.begin(), fields.end(), field) == fields.end())
            fields.push_back(field);
        for (const auto& arg : node->args)
            pending.push_back(arg.get());
    }
    return fields;
}

// A result that is not logical counts as false and raises no error.
bool KeyExpression::IsTrue(uint32_t recno) const {
    Value v = Evaluate(recno);
    return v.kind == Kind::Logical && v.logical;
}
