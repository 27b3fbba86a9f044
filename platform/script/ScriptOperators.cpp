#include "platform/script/ScriptOperators.h"

#include "platform/script/IScriptObject.h"
#include "platform/script/ScriptError.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace ScriptOperators {

namespace {

// The numeric rank of a value's type for arithmetic results.
enum class Rank { Integer, Long, Currency, Single, Double, Date };

Rank RankOf(const ScriptVariant& v) {
    switch (v.Type()) {
    case ScriptType::Empty:
    case ScriptType::Boolean:
    case ScriptType::Byte:
    case ScriptType::Integer:
        return Rank::Integer;
    case ScriptType::Long:
        return Rank::Long;
    case ScriptType::Currency:
        return Rank::Currency;
    case ScriptType::Single:
        return Rank::Single;
    case ScriptType::Date:
        return Rank::Date;
    case ScriptType::String:
    case ScriptType::Double:
        return Rank::Double;
    default:
        ScriptError::Throw(ScriptError::TypeMismatch);
    }
}

void AppendChecked(std::string& text, std::string_view more) {
    if (text.size() + more.size() > MaxScriptStringBytes)
        ScriptError::Throw(ScriptError::OutOfStringSpace);
    text += more;
}

ScriptVariant Join(const std::string& a, const std::string& b) {
    std::string text;
    text.reserve(a.size() + b.size());
    AppendChecked(text, a);
    AppendChecked(text, b);
    return ScriptVariant(std::move(text));
}

// What an operand of & adds to the text: its own text, nothing for Null. A string is not
// copied on the way.
void AppendOperand(std::string& text, const ScriptVariant& value) {
    if (value.IsNull())
        return;
    if (value.IsString())
        AppendChecked(text, value.String());
    else
        AppendChecked(text, value.ToString());
}

// The operand itself, or an object's default value (kept in holder). Values that are not
// objects are not copied.
const ScriptVariant& ValueOf(const ScriptVariant& operand, ScriptVariant& holder) {
    if (!operand.IsObject())
        return operand;
    holder = operand.ToValue();
    return holder;
}

// The values a binary operator works on: objects stand for their default values, the left
// one taken first. Operands are used in place, except a left one when the right one is an
// object: its default member runs code, which could change what the left one refers to.
class Operands {
public:
    Operands(const ScriptVariant& left, const ScriptVariant& right)
        : m_left(&left), m_right(&right) {
        if (left.IsObject() || right.IsObject()) {
            m_leftValue = left.IsObject() ? left.ToValue() : left;
            m_left = &m_leftValue;
        }
        if (right.IsObject()) {
            m_rightValue = right.ToValue();
            m_right = &m_rightValue;
        }
    }
    Operands(const Operands&) = delete;
    Operands& operator=(const Operands&) = delete;

    const ScriptVariant& Left() const { return *m_left; }
    const ScriptVariant& Right() const { return *m_right; }

private:
    ScriptVariant m_leftValue;
    ScriptVariant m_rightValue;
    const ScriptVariant* m_left;
    const ScriptVariant* m_right;
};

bool IsIntegral(Rank r) {
    return r == Rank::Integer || r == Rank::Long;
}

// An integer result of the given rank, widened when it does not fit.
ScriptVariant FitInteger(int64_t value, Rank rank) {
    if (rank == Rank::Integer && value >= -32768 && value <= 32767)
        return ScriptVariant::Integer(static_cast<int16_t>(value));
    if (value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max())
        return ScriptVariant(static_cast<int32_t>(value));
    return ScriptVariant(static_cast<double>(value));
}

// A date result; outside the years 100 to 9999 it is an Overflow.
ScriptVariant CheckedDate(double value) {
    if (!(value >= -657434.0 && value < 2958466.0))
        ScriptError::Throw(ScriptError::Overflow);
    return ScriptVariant::Date(value);
}

ScriptVariant CheckedDouble(double value) {
    if (!std::isfinite(value))
        ScriptError::Throw(ScriptError::Overflow);
    return ScriptVariant(value);
}

ScriptVariant Arithmetic(ScriptOp op, const ScriptVariant& a, const ScriptVariant& b) {
    Rank ra = RankOf(a), rb = RankOf(b);
    if (IsIntegral(ra) && IsIntegral(rb)) {
        int64_t x = a.ToLong(), y = b.ToLong();
        Rank rank = (ra == Rank::Long || rb == Rank::Long) ? Rank::Long : Rank::Integer;
        if (op == ScriptOp::Add)
            return FitInteger(x + y, rank);
        if (op == ScriptOp::Sub)
            return FitInteger(x - y, rank);
        int64_t product = x * y; // |x|,|y| < 2^31: fits in 64 bits
        return FitInteger(product, rank);
    }
    if (ra == Rank::Date || rb == Rank::Date) {
        double x = a.Type() == ScriptType::Date ? a.RawDouble() : a.ToDouble();
        double y = b.Type() == ScriptType::Date ? b.RawDouble() : b.ToDouble();
        if (op == ScriptOp::Add)
            return CheckedDate(x + y);
        if (op == ScriptOp::Sub)
            return (ra == Rank::Date && rb == Rank::Date) ? ScriptVariant(x - y)
                                                          : CheckedDate(x - y);
        return CheckedDouble(x * y);
    }
    if ((ra == Rank::Currency || rb == Rank::Currency) && ra != Rank::Double &&
        rb != Rank::Double && ra != Rank::Single && rb != Rank::Single) {
        double x = a.ToDouble(), y = b.ToDouble();
        double r = op == ScriptOp::Add ? x + y : op == ScriptOp::Sub ? x - y : x * y;
        return ScriptVariant::Currency(ScriptVariant(r).ToCurrency());
    }
    double x = a.ToDouble(), y = b.ToDouble();
    double r = op == ScriptOp::Add ? x + y : op == ScriptOp::Sub ? x - y : x * y;
    return CheckedDouble(r);
}

ScriptVariant Add(const ScriptVariant& a, const ScriptVariant& b) {
    if (a.IsString() && b.IsString())
        return Join(a.String(), b.String());
    if (a.IsString() && b.IsEmpty())
        return a;
    if (b.IsString() && a.IsEmpty())
        return b;
    return Arithmetic(ScriptOp::Add, a, b);
}

// Integer division and Mod work on values rounded to Long (Integer when both are small).
ScriptVariant IntegerOp(ScriptOp op, const ScriptVariant& a, const ScriptVariant& b) {
    Rank ra = RankOf(a), rb = RankOf(b);
    int64_t x = a.ToLong(), y = b.ToLong();
    if (y == 0)
        ScriptError::Throw(ScriptError::DivisionByZero);
    Rank rank = ra == Rank::Integer && rb == Rank::Integer ? Rank::Integer : Rank::Long;
    int64_t r = op == ScriptOp::IntDiv ? x / y : x % y;
    if (r > std::numeric_limits<int32_t>::max())
        ScriptError::Throw(ScriptError::Overflow);
    return FitInteger(r, rank);
}

bool IsBooleanish(const ScriptVariant& v) {
    return v.Type() == ScriptType::Boolean;
}

ScriptVariant Logical(ScriptOp op, const ScriptVariant& a, const ScriptVariant& b) {
    if (a.IsNull() || b.IsNull()) {
        const ScriptVariant& other = a.IsNull() ? b : a;
        if (other.IsNull())
            return ScriptVariant::Null();
        int32_t v = other.ToLong();
        if (op == ScriptOp::And && v == 0)
            return other;
        if (op == ScriptOp::Or && v == -1)
            return other;
        if (op == ScriptOp::Imp) {
            if (a.IsNull())
                return v == -1 ? other : ScriptVariant::Null();
            return v == 0 ? ScriptVariant(true) : ScriptVariant::Null();
        }
        return ScriptVariant::Null();
    }
    int32_t x = a.ToLong(), y = b.ToLong();
    int32_t r = 0;
    switch (op) {
    case ScriptOp::And:
        r = x & y;
        break;
    case ScriptOp::Or:
        r = x | y;
        break;
    case ScriptOp::Xor:
        r = x ^ y;
        break;
    case ScriptOp::Eqv:
        r = ~(x ^ y);
        break;
    default:
        r = ~x | y;
        break; // Imp
    }
    if (IsBooleanish(a) && IsBooleanish(b))
        return ScriptVariant(r != 0);
    Rank rank =
        RankOf(a) == Rank::Integer && RankOf(b) == Rank::Integer ? Rank::Integer : Rank::Long;
    return FitInteger(r, rank);
}

bool IsNumericLike(const ScriptVariant& v) {
    return v.IsNumber() || v.Type() == ScriptType::Boolean || v.Type() == ScriptType::Date ||
           v.IsEmpty();
}

Order CompareNumbers(double x, double y) {
    return x < y ? Order::Less : x > y ? Order::Greater : Order::Equal;
}

int CompareText(const std::string& a, const std::string& b, bool textCompare) {
    if (!textCompare)
        return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
    std::string la = ScriptText::Lower(a), lb = ScriptText::Lower(b);
    return la.compare(lb) < 0 ? -1 : la == lb ? 0 : 1;
}

} // namespace

Order Compare(const ScriptVariant& leftIn, const ScriptVariant& rightIn, bool textCompare) {
    const Operands operands(leftIn, rightIn);
    const ScriptVariant& left = operands.Left();
    const ScriptVariant& right = operands.Right();
    if (left.IsNull() || right.IsNull())
        return Order::Null;
    if (left.IsArray() || right.IsArray())
        ScriptError::Throw(ScriptError::TypeMismatch);
    if (left.IsString() && right.IsString()) {
        int c = CompareText(left.String(), right.String(), textCompare);
        return c < 0 ? Order::Less : c > 0 ? Order::Greater : Order::Equal;
    }
    if (left.IsString() || right.IsString()) {
        const ScriptVariant& other = left.IsString() ? right : left;
        if (other.IsEmpty()) {
            const std::string& text = left.IsString() ? left.String() : right.String();
            if (text.empty())
                return Order::Equal;
            return left.IsString() ? Order::Greater : Order::Less;
        }
        // A number is less than any string.
        return left.IsString() ? Order::Greater : Order::Less;
    }
    if (IsNumericLike(left) && IsNumericLike(right)) {
        if (left.Type() == ScriptType::Currency && right.Type() == ScriptType::Currency)
            return CompareNumbers(static_cast<double>(left.RawInt()),
                                  static_cast<double>(right.RawInt()));
        return CompareNumbers(left.ToDouble(), right.ToDouble());
    }
    ScriptError::Throw(ScriptError::TypeMismatch);
}

ScriptVariant Binary(ScriptOp op, const ScriptVariant& leftIn, const ScriptVariant& rightIn) {
    if (op == ScriptOp::Is) {
        if (!leftIn.IsObject() || !rightIn.IsObject())
            ScriptError::Throw(ScriptError::ObjectRequired);
        return ScriptVariant(leftIn.Object() == rightIn.Object());
    }
    const Operands operands(leftIn, rightIn);
    const ScriptVariant& left = operands.Left();
    const ScriptVariant& right = operands.Right();
    switch (op) {
    case ScriptOp::Concat: {
        if (left.IsNull() && right.IsNull())
            return ScriptVariant::Null();
        std::string text;
        AppendOperand(text, left);
        AppendOperand(text, right);
        return ScriptVariant(std::move(text));
    }
    case ScriptOp::Eq:
    case ScriptOp::Ne:
    case ScriptOp::Lt:
    case ScriptOp::Gt:
    case ScriptOp::Le:
    case ScriptOp::Ge: {
        Order order = Compare(left, right);
        if (order == Order::Null)
            return ScriptVariant::Null();
        switch (op) {
        case ScriptOp::Eq:
            return ScriptVariant(order == Order::Equal);
        case ScriptOp::Ne:
            return ScriptVariant(order != Order::Equal);
        case ScriptOp::Lt:
            return ScriptVariant(order == Order::Less);
        case ScriptOp::Gt:
            return ScriptVariant(order == Order::Greater);
        case ScriptOp::Le:
            return ScriptVariant(order != Order::Greater);
        default:
            return ScriptVariant(order != Order::Less);
        }
    }
    case ScriptOp::And:
    case ScriptOp::Or:
    case ScriptOp::Xor:
    case ScriptOp::Eqv:
    case ScriptOp::Imp:
        return Logical(op, left, right);
    default:
        break;
    }
    if (left.IsNull() || right.IsNull())
        return ScriptVariant::Null();
    if (left.IsArray() || right.IsArray())
        ScriptError::Throw(ScriptError::TypeMismatch);
    switch (op) {
    case ScriptOp::Add:
        return Add(left, right);
    case ScriptOp::Sub:
    case ScriptOp::Mul:
        return Arithmetic(op, left, right);
    case ScriptOp::Div: {
        double y = right.ToDouble();
        double x = left.ToDouble();
        if (y == 0)
            ScriptError::Throw(x == 0 ? ScriptError::Overflow : ScriptError::DivisionByZero);
        return CheckedDouble(x / y);
    }
    case ScriptOp::IntDiv:
    case ScriptOp::Mod:
        return IntegerOp(op, left, right);
    case ScriptOp::Pow: {
        double r = std::pow(left.ToDouble(), right.ToDouble());
        if (std::isnan(r))
            ScriptError::Throw(ScriptError::InvalidCall);
        return CheckedDouble(r);
    }
    default:
        ScriptError::Throw(ScriptError::SyntaxError);
    }
}

ScriptVariant Concat(ScriptVariant left, const ScriptVariant& rightIn) {
    if (!left.IsString())
        return Binary(ScriptOp::Concat, left, rightIn);
    ScriptVariant rightValue;
    const ScriptVariant& right = ValueOf(rightIn, rightValue);
    std::string text = left.TakeString();
    AppendOperand(text, right);
    return ScriptVariant(std::move(text));
}

ScriptVariant Unary(ScriptOp op, const ScriptVariant& operandIn) {
    ScriptVariant holder;
    const ScriptVariant& v = ValueOf(operandIn, holder);
    if (v.IsNull())
        return ScriptVariant::Null();
    if (v.IsArray())
        ScriptError::Throw(ScriptError::TypeMismatch);
    if (op == ScriptOp::Plus)
        return v.IsEmpty() ? ScriptVariant::Integer(0) : v;
    if (op == ScriptOp::Not) {
        if (v.Type() == ScriptType::Boolean)
            return ScriptVariant(!v.ToBool());
        int32_t x = v.IsString() ? (v.ToBool() ? -1 : 0) : v.ToLong();
        if (v.IsString())
            return ScriptVariant(x == 0);
        return FitInteger(~static_cast<int64_t>(x),
                          RankOf(v) == Rank::Integer ? Rank::Integer : Rank::Long);
    }
    // Negation
    switch (v.Type()) {
    case ScriptType::Empty:
        return ScriptVariant::Integer(0);
    case ScriptType::Boolean:
    case ScriptType::Byte:
    case ScriptType::Integer:
        return FitInteger(-v.RawInt(), Rank::Integer);
    case ScriptType::Long:
        return FitInteger(-v.RawInt(), Rank::Long);
    case ScriptType::Currency:
        return ScriptVariant::Currency(-v.RawInt());
    case ScriptType::Date:
        return CheckedDate(-v.RawDouble());
    case ScriptType::Single:
        return ScriptVariant::Single(static_cast<float>(-v.RawDouble()));
    default:
        return ScriptVariant(-v.ToDouble());
    }
}

} // namespace ScriptOperators
