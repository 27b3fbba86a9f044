#include "platform/script/ScriptVariant.h"

#include "platform/base/Ascii.h"
#include "platform/base/Text.h"
#include "platform/script/IScriptObject.h"
#include "platform/script/ScriptArray.h"
#include "platform/script/ScriptError.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr double MinDate = -657434.0;        // 100-01-01
constexpr double MaxDate = 2958465.99999999; // 9999-12-31 23:59:59

[[noreturn]] void Mismatch() {
    ScriptError::Throw(ScriptError::TypeMismatch);
}

double StringToDouble(const std::string& text) {
    double value;
    if (!ScriptText::ParseNumber(text, value))
        Mismatch();
    return value;
}

} // namespace

ScriptVariant::ScriptVariant(std::shared_ptr<IScriptObject> object)
    : m_type(ScriptType::Object), m_object(std::move(object)) {}

void ScriptVariant::UnshareLockedArray() {
    if (m_array->Locks() > 0)
        m_array = std::make_shared<ScriptArray>(*m_array);
}

ScriptVariant ScriptVariant::Null() {
    ScriptVariant v;
    v.m_type = ScriptType::Null;
    return v;
}

ScriptVariant ScriptVariant::Nothing() {
    ScriptVariant v;
    v.m_type = ScriptType::Object;
    return v;
}

ScriptVariant ScriptVariant::Integer(int16_t value) {
    ScriptVariant v;
    v.m_type = ScriptType::Integer;
    v.m_int = value;
    return v;
}

ScriptVariant ScriptVariant::Byte(uint8_t value) {
    ScriptVariant v;
    v.m_type = ScriptType::Byte;
    v.m_int = value;
    return v;
}

ScriptVariant ScriptVariant::Single(float value) {
    ScriptVariant v;
    v.m_type = ScriptType::Single;
    v.m_double = value;
    return v;
}

ScriptVariant ScriptVariant::Currency(int64_t scaledValue) {
    ScriptVariant v;
    v.m_type = ScriptType::Currency;
    v.m_int = scaledValue;
    return v;
}

ScriptVariant ScriptVariant::Date(double oleDate) {
    ScriptVariant v;
    v.m_type = ScriptType::Date;
    v.m_double = oleDate;
    return v;
}

ScriptVariant ScriptVariant::Array(std::shared_ptr<ScriptArray> array) {
    ScriptVariant v;
    v.m_type = ScriptType::Array;
    v.m_array = std::move(array);
    return v;
}

ScriptVariant ScriptVariant::MissingArgument() {
    ScriptVariant v;
    v.m_type = ScriptType::Error;
    return v;
}

bool ScriptVariant::IsNumber() const {
    switch (m_type) {
    case ScriptType::Integer:
    case ScriptType::Long:
    case ScriptType::Single:
    case ScriptType::Double:
    case ScriptType::Currency:
    case ScriptType::Byte:
        return true;
    default:
        return false;
    }
}

ScriptArray& ScriptVariant::MutableArray() {
    // The locks of element ByRef arguments hold the array too, but do not share it.
    if (m_array.use_count() > 1 + m_array->Locks())
        m_array = std::make_shared<ScriptArray>(*m_array);
    return *m_array;
}

ScriptVariant ScriptVariant::ToValue() const {
    if (m_type != ScriptType::Object)
        return *this;
    ScriptVariant value = *this;
    for (int depth = 0; depth < 8 && value.m_type == ScriptType::Object; ++depth) {
        if (!value.m_object)
            ScriptError::Throw(ScriptError::ObjectVariableNotSet);
        value = value.m_object->GetMember("", {});
    }
    if (value.m_type == ScriptType::Object)
        ScriptError::Throw(ScriptError::NoSuchMember);
    return value;
}

double ScriptVariant::ToDouble() const {
    switch (m_type) {
    case ScriptType::Empty:
        return 0;
    case ScriptType::Null:
        ScriptError::Throw(ScriptError::InvalidUseOfNull);
    case ScriptType::Boolean:
    case ScriptType::Byte:
    case ScriptType::Integer:
    case ScriptType::Long:
        return static_cast<double>(m_int);
    case ScriptType::Currency:
        return static_cast<double>(m_int) / 10000.0;
    case ScriptType::Single:
    case ScriptType::Double:
    case ScriptType::Date:
        return m_double;
    case ScriptType::String:
        return StringToDouble(m_string);
    case ScriptType::Object:
        return ToValue().ToDouble();
    default:
        Mismatch();
    }
}

int32_t ScriptVariant::ToLong() const {
    if (m_type == ScriptType::Long || m_type == ScriptType::Integer ||
        m_type == ScriptType::Boolean || m_type == ScriptType::Byte)
        return static_cast<int32_t>(m_int);
    double d = std::nearbyint(ToDouble());
    if (!(d >= -2147483648.0 && d <= 2147483647.0))
        ScriptError::Throw(ScriptError::Overflow);
    return static_cast<int32_t>(d);
}

int16_t ScriptVariant::ToInteger() const {
    double d = std::nearbyint(ToDouble());
    if (!(d >= -32768.0 && d <= 32767.0))
        ScriptError::Throw(ScriptError::Overflow);
    return static_cast<int16_t>(d);
}

int64_t ScriptVariant::ToCurrency() const {
    if (m_type == ScriptType::Currency)
        return m_int;
    double d = std::nearbyint(ToDouble() * 10000.0);
    if (!(d >= -9.2233720368547e18 && d <= 9.2233720368547e18))
        ScriptError::Throw(ScriptError::Overflow);
    return static_cast<int64_t>(d);
}

bool ScriptVariant::ToBool() const {
    switch (m_type) {
    case ScriptType::Empty:
        return false;
    case ScriptType::Null:
        ScriptError::Throw(ScriptError::InvalidUseOfNull);
    case ScriptType::Boolean:
    case ScriptType::Byte:
    case ScriptType::Integer:
    case ScriptType::Long:
    case ScriptType::Currency:
        return m_int != 0;
    case ScriptType::Single:
    case ScriptType::Double:
    case ScriptType::Date:
        return m_double != 0;
    case ScriptType::String: {
        if (ScriptText::EqualsIgnoreCase(m_string, "true"))
            return true;
        if (ScriptText::EqualsIgnoreCase(m_string, "false"))
            return false;
        return StringToDouble(m_string) != 0;
    }
    case ScriptType::Object:
        return ToValue().ToBool();
    default:
        Mismatch();
    }
}

double ScriptVariant::ToDate() const {
    double d;
    if (m_type == ScriptType::Date)
        return m_double;
    if (m_type == ScriptType::String) {
        if (!ScriptText::ParseDate(m_string, d))
            Mismatch();
        return d;
    }
    if (m_type == ScriptType::Object)
        return ToValue().ToDate();
    d = ToDouble();
    if (!(d >= MinDate && d <= MaxDate))
        ScriptError::Throw(ScriptError::Overflow);
    return d;
}

std::string ScriptVariant::ToString() const {
    switch (m_type) {
    case ScriptType::Empty:
        return {};
    case ScriptType::Null:
        ScriptError::Throw(ScriptError::InvalidUseOfNull);
    case ScriptType::Boolean:
        return m_int ? "True" : "False";
    case ScriptType::Byte:
    case ScriptType::Integer:
    case ScriptType::Long:
        return std::to_string(m_int);
    case ScriptType::Currency:
        return ScriptText::FormatCurrency(m_int);
    case ScriptType::Single: {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.7G", m_double);
        return buffer;
    }
    case ScriptType::Double:
        return ScriptText::FormatDouble(m_double);
    case ScriptType::Date:
        return ScriptText::FormatDate(m_double);
    case ScriptType::String:
        return m_string;
    case ScriptType::Object:
        return ToValue().ToString();
    default:
        Mismatch();
    }
}

bool ScriptVariant::TryToString(std::string& out) const {
    if (m_type == ScriptType::Null || m_type == ScriptType::Array)
        return false;
    try {
        out = ToString();
        return true;
    } catch (const QVError&) {
        return false;
    }
}

std::string ScriptVariant::TypeName() const {
    switch (m_type) {
    case ScriptType::Empty:
        return "Empty";
    case ScriptType::Null:
        return "Null";
    case ScriptType::Integer:
        return "Integer";
    case ScriptType::Long:
        return "Long";
    case ScriptType::Single:
        return "Single";
    case ScriptType::Double:
        return "Double";
    case ScriptType::Currency:
        return "Currency";
    case ScriptType::Date:
        return "Date";
    case ScriptType::String:
        return "String";
    case ScriptType::Object:
        return m_object ? m_object->TypeName() : "Nothing";
    case ScriptType::Boolean:
        return "Boolean";
    case ScriptType::Byte:
        return "Byte";
    case ScriptType::Array:
        return "Variant()";
    default:
        return "Unknown";
    }
}

// ---------------------------------------------------------------------------------------------

namespace ScriptText {

std::string Line(std::string_view text, int line) {
    std::size_t start = 0;
    for (int i = 1; i < line; ++i) {
        std::size_t next = text.find('\n', start);
        if (next == std::string_view::npos)
            return {};
        start = next + 1;
    }
    std::size_t end = text.find('\n', start);
    std::string_view s = text.substr(start, end == std::string_view::npos ? end : end - start);
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return std::string(s);
}

std::string Lower(std::string_view text) {
    return Ascii::Lower(text);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

std::string FormatDouble(double value) {
    if (value == 0)
        return "0";
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return buffer;
}

std::string FormatCurrency(int64_t scaled) {
    bool negative = scaled < 0;
    uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
    std::string text = std::to_string(magnitude / 10000);
    uint64_t fraction = magnitude % 10000;
    if (fraction) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, ".%04u", static_cast<unsigned>(fraction));
        std::string f = buffer;
        while (f.back() == '0')
            f.pop_back();
        text += f;
    }
    return negative ? "-" + text : text;
}

std::string FormatDate(double oleDate) {
    int year, month, day, hour, minute, second;
    ScriptDate::ToParts(oleDate, year, month, day);
    ScriptDate::TimeParts(oleDate, hour, minute, second);
    char buffer[64];
    std::string out;
    bool hasDate = std::trunc(oleDate) != 0;
    bool hasTime = hour || minute || second;
    if (hasDate) {
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d", month, day, year);
        out = buffer;
    }
    if (hasTime || !hasDate) {
        int h12 = hour % 12 == 0 ? 12 : hour % 12;
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d %s", h12, minute, second,
                      hour < 12 ? "AM" : "PM");
        if (!out.empty())
            out += ' ';
        out += buffer;
    }
    return out;
}

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool ParseRadix(std::string_view digits, int radix, double& value) {
    if (digits.empty() || digits.size() > 24)
        return false;
    uint64_t n = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        if (d >= radix)
            return false;
        n = n * radix + d;
        if (n > 0xFFFFFFFFull)
            return false;
    }
    // Hexadecimal texts are 32-bit values: &HFFFFFFFF is -1.
    value = static_cast<double>(n <= 0xFFFF && digits.size() <= 4 ? static_cast<int16_t>(n)
                                                                  : static_cast<int32_t>(n));
    return true;
}

} // namespace

bool ParseNumber(std::string_view text, double& value) {
    text = Text::TrimWhitespace(text);
    if (text.empty())
        return false;
    if (text.size() > 2 && text[0] == '&') {
        char k = text[1];
        if (k == 'h' || k == 'H')
            return ParseRadix(text.substr(2), 16, value);
        if (k == 'o' || k == 'O')
            return ParseRadix(text.substr(2), 8, value);
        return false;
    }
    std::string clean;
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-')
        clean += text[i++];
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            clean += c;
            digits = true;
        } else if (c == ',' && digits && !point) {
            continue;
        } else if (c == '.' && !point) {
            clean += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        clean += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            clean += text[i++];
        bool expDigits = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            clean += text[i];
            expDigits = true;
        }
        if (!expDigits)
            return false;
    }
    if (i != text.size())
        return false;
    char* end = nullptr;
    value = std::strtod(clean.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value);
}

namespace {

const char* const MonthNames[] = {"january",   "february", "march",    "april",
                                  "may",       "june",     "july",     "august",
                                  "september", "october",  "november", "december"};

int MonthFromName(const std::string& word) {
    if (word.size() < 3)
        return 0;
    for (int m = 0; m < 12; ++m) {
        std::string_view name = MonthNames[m];
        if (word.size() <= name.size() && name.substr(0, word.size()) == word)
            return m + 1;
    }
    return 0;
}

struct DateToken {
    enum Kind { Number, Word, Colon, Separator } kind;
    int value = 0;
    std::string text;
    int digits = 0;
};

bool Tokenize(std::string_view text, std::vector<DateToken>& tokens) {
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            DateToken t{DateToken::Number, 0, {}, 0};
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                if (t.digits++ > 6)
                    return false;
                t.value = t.value * 10 + (text[i++] - '0');
            }
            tokens.push_back(t);
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            DateToken t{DateToken::Word, 0, {}, 0};
            while (i < text.size() &&
                   ((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= 'A' && text[i] <= 'Z')))
                t.text += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
            tokens.push_back(t);
        } else if (c == ':') {
            tokens.push_back({DateToken::Colon, 0, {}, 0});
            ++i;
        } else if (c == '/' || c == '-' || c == '.' || c == ',' || IsSpace(c)) {
            if (c != ' ' && c != ',' && !IsSpace(c))
                tokens.push_back({DateToken::Separator, 0, {}, 0});
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

int ExpandYear(const DateToken& t) {
    if (t.digits <= 2)
        return t.value < 30 ? 2000 + t.value : 1900 + t.value;
    return t.value;
}

} // namespace

bool ParseDate(std::string_view text, double& oleDate) {
    std::vector<DateToken> tokens;
    if (!Tokenize(Text::TrimWhitespace(text), tokens) || tokens.empty())
        return false;
    // Time: number ':' number [':' number] [AM|PM], or number AM|PM.
    bool hasTime = false;
    int hour = 0, minute = 0, second = 0;
    std::vector<DateToken> rest;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const DateToken& t = tokens[i];
        bool colonNext = i + 1 < tokens.size() && tokens[i + 1].kind == DateToken::Colon;
        bool ampmNext = i + 1 < tokens.size() && tokens[i + 1].kind == DateToken::Word &&
                        (tokens[i + 1].text == "am" || tokens[i + 1].text == "pm" ||
                         tokens[i + 1].text == "a" || tokens[i + 1].text == "p");
        if (t.kind == DateToken::Number && !hasTime && (colonNext || ampmNext)) {
            hasTime = true;
            hour = t.value;
            std::size_t j = i + 1;
            if (colonNext) {
                if (j + 1 >= tokens.size() || tokens[j + 1].kind != DateToken::Number)
                    return false;
                minute = tokens[j + 1].value;
                j += 2;
                if (j + 1 < tokens.size() && tokens[j].kind == DateToken::Colon &&
                    tokens[j + 1].kind == DateToken::Number) {
                    second = tokens[j + 1].value;
                    j += 2;
                }
            }
            if (j < tokens.size() && tokens[j].kind == DateToken::Word) {
                const std::string& w = tokens[j].text;
                if (w == "am" || w == "a" || w == "pm" || w == "p") {
                    if (hour < 1 || hour > 12)
                        return false;
                    bool pm = w[0] == 'p';
                    hour = hour % 12 + (pm ? 12 : 0);
                    ++j;
                }
            }
            i = j - 1;
            continue;
        }
        if (t.kind != DateToken::Separator)
            rest.push_back(t);
    }
    if (hasTime && (hour > 23 || minute > 59 || second > 59))
        return false;
    double time = hasTime ? ScriptDate::TimeFraction(hour, minute, second) : 0;
    if (rest.empty()) {
        if (!hasTime)
            return false;
        oleDate = time;
        return true;
    }
    std::vector<DateToken> numbers;
    int month = 0;
    for (const auto& t : rest) {
        if (t.kind == DateToken::Number)
            numbers.push_back(t);
        else if (t.kind == DateToken::Word) {
            int m = MonthFromName(t.text);
            if (!m || month)
                return false;
            month = m;
        } else {
            return false;
        }
    }
    int year, day;
    if (month) {
        if (numbers.size() != 2)
            return false;
        // "January 2, 2003", "2 January 2003", "2003 January 2".
        if (numbers[0].digits >= 3) {
            year = numbers[0].value;
            day = numbers[1].value;
        } else {
            day = numbers[0].value;
            year = ExpandYear(numbers[1]);
        }
    } else if (numbers.size() == 3) {
        if (numbers[0].digits >= 3) {
            year = numbers[0].value;
            month = numbers[1].value;
            day = numbers[2].value;
        } else {
            month = numbers[0].value;
            day = numbers[1].value;
            year = ExpandYear(numbers[2]);
            if (month > 12 && day <= 12)
                std::swap(month, day);
        }
    } else if (numbers.size() == 2) {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        month = numbers[0].value;
        day = numbers[1].value;
        year = local.tm_year + 1900;
        if (numbers[1].digits >= 3 || (month <= 12 && day > 31)) {
            year = ExpandYear(numbers[1]);
            day = 1;
        }
    } else {
        return false;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 100 || year > 9999)
        return false;
    double date;
    if (!ScriptDate::FromParts(year, month, day, date))
        return false;
    int y2, m2, d2;
    ScriptDate::ToParts(date, y2, m2, d2);
    if (m2 != month)
        return false; // 2/30 is no date
    oleDate = date >= 0 ? date + time : date - time;
    return true;
}

} // namespace ScriptText

// ---------------------------------------------------------------------------------------------

namespace ScriptDate {

namespace {

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

constexpr int64_t OleEpoch = -25569; // 1899-12-30 in days since 1970-01-01

} // namespace

bool FromParts(int year, int month, int day, double& oleDate) {
    int64_t y = year;
    int64_t m = month - 1;
    y += m >= 0 ? m / 12 : (m - 11) / 12;
    m = ((m % 12) + 12) % 12;
    if (y < 100 || y > 9999)
        return false;
    int64_t days = DaysFromCivil(y, static_cast<unsigned>(m + 1), 1) - OleEpoch + (day - 1);
    if (days < -657434 || days > 2958465)
        return false;
    oleDate = static_cast<double>(days);
    return true;
}

void ToParts(double oleDate, int& year, int& month, int& day) {
    if (!std::isfinite(oleDate) || std::fabs(oleDate) > 3e6)
        oleDate = 0;
    CivilFromDays(static_cast<int64_t>(std::trunc(oleDate)) + OleEpoch, year, month, day);
}

double TimeFraction(int hour, int minute, int second) {
    return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

void TimeParts(double oleDate, int& hour, int& minute, int& second) {
    if (!std::isfinite(oleDate) || std::fabs(oleDate) > 3e6)
        oleDate = 0;
    double fraction = std::fabs(oleDate - std::trunc(oleDate));
    auto seconds = static_cast<int64_t>(std::llround(fraction * 86400.0));
    if (seconds >= 86400)
        seconds = 86399;
    hour = static_cast<int>(seconds / 3600);
    minute = static_cast<int>(seconds / 60 % 60);
    second = static_cast<int>(seconds % 60);
}

int Weekday(double oleDate) {
    if (!std::isfinite(oleDate) || std::fabs(oleDate) > 3e6)
        oleDate = 0;
    // 1899-12-30 was a Saturday (7).
    int64_t days = static_cast<int64_t>(std::trunc(oleDate));
    return static_cast<int>(((days + 6) % 7 + 7) % 7) + 1;
}

} // namespace ScriptDate
