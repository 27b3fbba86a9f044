// CTMGDate: user date templates such as "Aaaa d Mmmm yyyy".
//
// Letters A/a, D/d, M/m and Y/y form the qualifier, day, month and year tokens; their count
// and case choose the form. Every other character is text: "[...]" text goes before the next
// field, "{...}" text after the field just read, plain text between fields (written only when
// a later field is written too). A backslash makes the next character text.
#include "tmg/CTMGDate.h"

#include "platform/base/Utf8.h"
#include "tmg/TMGDateText.h"

#include <chrono>

using namespace TMGDateText;

namespace {

constexpr std::size_t SlotCount = 5;

// Field order of each layout code, after the qualifier.
constexpr std::string_view LayoutOrders[] = {"admy", "amdy", "aymd", "aym", "amy", "ay"};

enum class Case { AsStored, Lower, Upper };

template <std::size_t N>
void CopyWords(const std::array<std::string, N>& from, std::array<std::string, N>& to,
               Case letterCase) {
    for (std::size_t i = 0; i < N; ++i)
        to[i] = letterCase == Case::Lower   ? Lower(from[i])
                : letterCase == Case::Upper ? Upper(from[i])
                                            : from[i];
}

// The case a word token asks for: "aaa" lower, "AAA" upper, "Aaa" as stored.
bool WordCase(std::string_view token, char letter, std::size_t length, Case& letterCase) {
    if (token.size() != length)
        return false;
    char upper = static_cast<char>(letter - 32);
    std::string lowerForm(length, letter);
    std::string upperForm(length, upper);
    std::string capitalForm = upper + std::string(length - 1, letter);
    if (token == lowerForm)
        letterCase = Case::Lower;
    else if (token == upperForm)
        letterCase = Case::Upper;
    else if (token == capitalForm)
        letterCase = Case::AsStored;
    else
        return false;
    return true;
}

// A number pattern ("0", "00", "000", "0000") and the text written for an unknown part: the
// lower-case letters write nothing, the upper-case ones an underscore per letter.
bool NumberToken(std::string_view token, char letter, std::size_t minLength, std::size_t maxLength,
                 std::string& format, std::string& unknown) {
    if (token.size() < minLength || token.size() > maxLength)
        return false;
    if (token == std::string(token.size(), letter))
        unknown.clear();
    else if (token == std::string(token.size(), static_cast<char>(letter - 32)))
        unknown.assign(token.size(), '_');
    else
        return false;
    format.assign(token.size(), '0');
    return true;
}

// The first pass over a template: its tokens, in the order first named, and the text of each
// slot.
struct ParsedTemplate {
    std::string order;
    std::size_t fieldCount = 0;
    std::string qualifierToken, dayToken, monthToken, yearToken;
    std::array<std::string, SlotCount> before, after, separator;

    std::string* TokenOf(char32_t c) {
        switch (c) {
        case 'A':
        case 'a':
            return &qualifierToken;
        case 'D':
        case 'd':
            return &dayToken;
        case 'M':
        case 'm':
            return &monthToken;
        case 'Y':
        case 'y':
            return &yearToken;
        default:
            return nullptr;
        }
    }

    void AddTokenLetter(std::string& token, char32_t c) {
        if (token.empty()) {
            order += static_cast<char>(c);
            ++fieldCount;
        }
        token += static_cast<char>(c);
    }

    // False when bracketed text would go before a fifth field, which no layout has: such
    // text could never be written, so the template is refused.
    bool AddText(std::string_view text, bool inBrackets, bool inBraces) {
        if (inBrackets) {
            if (fieldCount + 1 >= SlotCount)
                return false;
            before[fieldCount + 1] += text;
        } else if (inBraces) {
            after[fieldCount] += text;
        } else {
            separator[fieldCount] += text;
        }
        return true;
    }

    bool Parse(std::string_view dateTemplate) {
        bool inBrackets = false;
        bool inBraces = false;
        for (std::size_t pos = 0; pos < dateTemplate.size();) {
            std::size_t charStart = pos;
            char32_t c = Utf8::Decode(dateTemplate, pos);
            bool literal = c == '\\';
            if (literal && pos < dateTemplate.size()) {
                charStart = pos;
                Utf8::Decode(dateTemplate, pos);
            }
            if (!literal && !inBrackets && !inBraces) {
                if (std::string* token = TokenOf(c)) {
                    AddTokenLetter(*token, c);
                    continue;
                }
            }
            if (!literal && (c == '[' || c == ']')) {
                inBrackets = c == '[';
            } else if (!literal && (c == '{' || c == '}')) {
                inBraces = c == '{';
            } else if (!AddText(dateTemplate.substr(charStart, pos - charStart), inBrackets,
                                inBraces)) {
                return false;
            }
        }
        return true;
    }
};

} // namespace

bool CTMGDate::CompileDateTemplate(std::string_view dateTemplate) {
    ParsedTemplate parsed;
    if (!parsed.Parse(dateTemplate))
        return false;
    std::string& dayToken = parsed.dayToken;
    std::string& monthToken = parsed.monthToken;

    std::string lowerOrder = Lower(parsed.order);
    std::size_t layout = 0;
    while (layout < std::size(LayoutOrders) && LayoutOrders[layout] != lowerOrder)
        ++layout;
    if (layout == std::size(LayoutOrders))
        return false;
    m_templateOrder = static_cast<int>(layout);
    if (lowerOrder == "aym" || lowerOrder == "amy")
        dayToken = "d";
    if (lowerOrder == "ay") {
        dayToken = "d";
        monthToken = "m";
    }

    // What is set below stays set when a later token fails; callers use an instance only
    // after its template compiled.
    Case letterCase = Case::AsStored;
    if (WordCase(parsed.qualifierToken, 'a', 3, letterCase)) {
        CopyWords(m_prefixShort, m_templatePrefix, letterCase);
        CopyWords(m_connectorShort, m_templateConnector, letterCase);
    } else if (WordCase(parsed.qualifierToken, 'a', 4, letterCase)) {
        CopyWords(m_prefixLong, m_templatePrefix, letterCase);
        CopyWords(m_connectorLong, m_templateConnector, letterCase);
    } else {
        return false;
    }

    if (!NumberToken(dayToken, 'd', 1, 2, m_dayFormat, m_dayUnknown))
        return false;

    m_numericMonth = monthToken.size() < 3;
    if (m_numericMonth) {
        if (!NumberToken(monthToken, 'm', 1, 2, m_monthFormat, m_monthUnknown))
            return false;
    } else if (WordCase(monthToken, 'm', 3, letterCase)) {
        CopyWords(m_monthShort, m_templateMonth, letterCase);
    } else if (WordCase(monthToken, 'm', 4, letterCase)) {
        CopyWords(m_monthLong, m_templateMonth, letterCase);
    } else {
        return false;
    }

    if (!NumberToken(parsed.yearToken, 'y', 3, 4, m_yearFormat, m_yearUnknown))
        return false;

    // Plain text behind the last field belongs to it, so it is written whenever that field is.
    std::size_t last = parsed.fieldCount;
    if (!parsed.separator[last].empty() && parsed.after[last].empty())
        std::swap(parsed.separator[last], parsed.after[last]);
    m_fieldBefore = std::move(parsed.before);
    m_fieldAfter = std::move(parsed.after);
    m_fieldSeparator = std::move(parsed.separator);
    return true;
}

std::string CTMGDate::DayText(const DatePiece& piece, bool& present) const {
    present = piece.day >= 1 || !m_dayUnknown.empty();
    return piece.day >= 1 ? Padded(piece.day, m_dayFormat.size()) : m_dayUnknown;
}

std::string CTMGDate::MonthText(const DatePiece& piece, bool& present) const {
    bool known = piece.month >= 1 && piece.month <= 12;
    present = known || (m_numericMonth && !m_monthUnknown.empty());
    if (!known)
        return m_monthUnknown;
    if (m_numericMonth)
        return Padded(piece.month, m_monthFormat.size());
    return m_templateMonth[static_cast<std::size_t>(piece.month)];
}

std::string CTMGDate::YearText(const DatePiece& piece, bool& present) const {
    present = piece.year >= 1 || !m_yearUnknown.empty();
    return piece.year >= 1 ? YearWithStyle(piece, m_yearFormat.size()) : m_yearUnknown;
}

std::string CTMGDate::RenderLayout(int layout, const DatePiece& piece) const {
    if (layout < 0 || layout >= static_cast<int>(std::size(LayoutOrders)))
        return {};
    std::string_view fields = LayoutOrders[layout].substr(1);
    std::string out;
    std::string pending;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::size_t slot = i + 2;
        bool present = false;
        std::string text = fields[i] == 'd'   ? DayText(piece, present)
                           : fields[i] == 'm' ? MonthText(piece, present)
                                              : YearText(piece, present);
        if (present) {
            out += pending + m_fieldBefore[slot] + text + m_fieldAfter[slot];
            pending = m_fieldSeparator[slot];
        } else if (layout == 1 && fields[i] == 'd' && !out.empty()) {
            // "Mmm d, yyyy" without a day still needs the text between day and year.
            pending = m_fieldSeparator[slot];
        }
    }
    return out;
}

std::string CTMGDate::FormatTemplatePart(const DatePiece& piece) const {
    return RenderLayout(m_templateOrder, piece);
}

std::string CTMGDate::FormatTemplate(std::string_view value) const {
    if (!IsRegular(value))
        return FreeText(value);
    std::string t = FormatTemplatePart(FirstDate(value));
    char q = At(value, 11);
    if (q >= '0' && q <= '4') {
        t = m_templatePrefix[static_cast<std::size_t>(q - '0')] + t;
    } else if (q >= '5' && q <= '7') {
        // A year-only layout shows a range inside one year as that year alone.
        if (Field(value, 2, 5) != Field(value, 12, 15) || m_templateOrder != 5) {
            auto index = static_cast<std::size_t>(q - '0');
            t = m_templatePrefix[index] + t + m_templateConnector[index] +
                FormatTemplatePart(SecondDate(value));
        }
    }
    if (At(value, 21) == '1')
        t += '?';
    return t;
}

std::string CTMGDate::FormatTemplateYear(std::string_view value) const {
    if (!IsRegular(value))
        return {};
    constexpr int YearOnly = 5;
    std::string t = RenderLayout(YearOnly, FirstDate(value));
    char q = At(value, 11);
    if (q >= '0' && q <= '4') {
        t = m_templatePrefix[static_cast<std::size_t>(q - '0')] + t;
    } else if (q >= '5' && q <= '7' && Field(value, 2, 5) != Field(value, 12, 15)) {
        auto index = static_cast<std::size_t>(q - '0');
        t = m_templatePrefix[index] + t + m_templateConnector[index] +
            RenderLayout(YearOnly, SecondDate(value));
    }
    if (At(value, 21) == '1')
        t += '?';
    return t;
}

std::string CTMGDate::FormatTemplateWeekday(std::string_view value) const {
    std::chrono::weekday weekday{std::chrono::sys_days(ToCalendarDate(value))};
    return m_weekdayNames[weekday.c_encoding() + 1] + ", " + FormatTemplate(value);
}
