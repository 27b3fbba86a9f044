#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

class IScriptObject;
class ScriptArray;

// The variant subtypes, numbered as VarType reports them.
enum class ScriptType : uint16_t {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Object = 9,
    Error = 10,
    Boolean = 11,
    Variant = 12,
    Byte = 17,
    Array = 8192,
};

// A script value. Arrays have value semantics: the array is shared until one holder writes
// to it (copy on write, see MutableArray). Nothing is an Object with no object.
class ScriptVariant {
public:
    ScriptVariant() = default;
    ScriptVariant(bool value) : m_type(ScriptType::Boolean) { m_int = value ? -1 : 0; }
    ScriptVariant(int32_t value) : m_type(ScriptType::Long) { m_int = value; }
    ScriptVariant(double value) : m_type(ScriptType::Double) { m_double = value; }
    ScriptVariant(std::string value) : m_type(ScriptType::String), m_string(std::move(value)) {}
    ScriptVariant(std::string_view value) : m_type(ScriptType::String), m_string(value) {}
    ScriptVariant(const char* value) : m_type(ScriptType::String), m_string(value) {}
    ScriptVariant(std::shared_ptr<IScriptObject> object);
    // Copying shares an array until one holder writes to it, except an array that an element
    // ByRef argument locks: that one is copied at once, so writes through the argument reach
    // only the variable that was passed.
    // Inlined as the implicit copy was: variants are copied on every read of a variable.
    [[gnu::always_inline]] ScriptVariant(const ScriptVariant& other)
        : m_type(other.m_type), m_string(other.m_string), m_object(other.m_object),
          m_array(other.m_array) {
        std::memcpy(&m_int, &other.m_int, sizeof m_int); // whichever member is in use
        if (m_array)
            UnshareLockedArray();
    }
    ScriptVariant& operator=(const ScriptVariant& other) {
        if (this != &other)
            *this = ScriptVariant(other);
        return *this;
    }
    ScriptVariant(ScriptVariant&&) noexcept = default;
    ScriptVariant& operator=(ScriptVariant&&) noexcept = default;
    ~ScriptVariant() = default;

    static ScriptVariant Null();
    static ScriptVariant Nothing();
    static ScriptVariant Integer(int16_t value);
    static ScriptVariant Byte(uint8_t value);
    static ScriptVariant Single(float value);
    // value is the amount times 10,000.
    static ScriptVariant Currency(int64_t scaledValue);
    // An OLE date: days since 1899-12-30, the fraction being the time of day.
    static ScriptVariant Date(double oleDate);
    static ScriptVariant Array(std::shared_ptr<ScriptArray> array);
    // The value of an omitted optional argument (type Error).
    static ScriptVariant MissingArgument();

    ScriptType Type() const { return m_type; }
    bool IsEmpty() const { return m_type == ScriptType::Empty; }
    bool IsNull() const { return m_type == ScriptType::Null; }
    bool IsString() const { return m_type == ScriptType::String; }
    bool IsObject() const { return m_type == ScriptType::Object; }
    bool IsNothing() const { return m_type == ScriptType::Object && !m_object; }
    bool IsArray() const { return m_type == ScriptType::Array; }
    // Integer, Long, Single, Double, Currency, Byte (not Boolean, Date, Empty).
    bool IsNumber() const;

    // Raw access; valid only for the matching type.
    const std::string& String() const { return m_string; }
    // The string of a String, moved out; the variant is left with an empty text.
    std::string TakeString() { return std::move(m_string); }
    const std::shared_ptr<IScriptObject>& Object() const { return m_object; }
    const std::shared_ptr<ScriptArray>& Array() const { return m_array; }
    // The array of this holder, copied first when another holder shares it.
    ScriptArray& MutableArray();
    int64_t RawInt() const { return m_int; }
    double RawDouble() const { return m_double; }

    // Conversions with the language's coercions; they throw Type mismatch (13) or Overflow (6).
    double ToDouble() const;
    int32_t ToLong() const;     // banker's rounding
    int16_t ToInteger() const;  // banker's rounding
    int64_t ToCurrency() const; // scaled by 10,000
    bool ToBool() const;
    double ToDate() const;
    std::string ToString() const;
    // False for values that have no text (Null, objects, arrays); never throws.
    bool TryToString(std::string& out) const;
    // The value itself, or an object's default member (its value, not an object).
    ScriptVariant ToValue() const;

    // The type names of TypeName.
    std::string TypeName() const;

private:
    void UnshareLockedArray();

    ScriptType m_type = ScriptType::Empty;
    union {
        int64_t m_int = 0; // Boolean (-1/0), Byte, Integer, Long, Currency (scaled)
        double m_double;   // Single, Double, Date
    };
    std::string m_string;
    std::shared_ptr<IScriptObject> m_object;
    std::shared_ptr<ScriptArray> m_array;
};

// The longest text a script may build (bytes); longer results fail with Out of string space.
inline constexpr std::size_t MaxScriptStringBytes = 64 * 1024 * 1024;

// Number and date text in the only locale the engine formats in (English, United States).
namespace ScriptText {
std::string FormatDouble(double value);
std::string FormatCurrency(int64_t scaled);
std::string FormatDate(double oleDate);
// Parses a number the way CDbl does ("  1,234.5e1 ", "&H1F"); false when it is not one.
bool ParseNumber(std::string_view text, double& value);
// Parses a date and/or time ("1/2/2003", "2003-01-02 13:45", "January 2, 2003", "1:30 PM").
bool ParseDate(std::string_view text, double& oleDate);
// Line number `line` (from 1) of text, without its line break and surrounding blanks.
std::string Line(std::string_view text, int line);
// ASCII lower case (names are ASCII).
std::string Lower(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
} // namespace ScriptText

// Calendar helpers over OLE dates.
namespace ScriptDate {
// Days from 1899-12-30 to the given day; month and day may be out of range (they roll over).
bool FromParts(int year, int month, int day, double& oleDate);
void ToParts(double oleDate, int& year, int& month, int& day);
double TimeFraction(int hour, int minute, int second);
void TimeParts(double oleDate, int& hour, int& minute, int& second);
// 1 = Sunday .. 7 = Saturday.
int Weekday(double oleDate);
} // namespace ScriptDate
