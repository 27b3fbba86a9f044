// CTMGDate: qualifier and connector words, month and weekday names, and the fixed forms.
#include "tmg/CTMGDate.h"

#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"
#include "tmg/TMGDateText.h"

using namespace TMGDateText;

namespace {

constexpr int SubscriptOutOfRange = 9;

struct WordPair {
    std::string longForm;
    std::string shortForm;
};

// "long||short" or "long" alone, whose short form is then its first shortLength characters.
// Anything after a second "||" is ignored.
WordPair SplitWordPair(std::string_view text, std::size_t shortLength) {
    std::size_t separator = text.find("||");
    // Text that ends in "||" has no short form of its own and is treated like a long form alone.
    if (separator == std::string_view::npos || separator + 2 >= text.size()) {
        std::string longForm = TrimBlanks(text.substr(0, separator));
        // The cut is made on the trimmed long form: "March" with length 3 gives "Mar".
        std::string shortForm(Utf8::Substr(longForm, 0, shortLength));
        return {longForm, shortForm};
    }
    std::string_view rest = text.substr(separator + 2);
    // The second find drops what follows another "||": "January||Jan||x" gives "January" and
    // "Jan".
    return {TrimBlanks(text.substr(0, separator)), TrimBlanks(rest.substr(0, rest.find("||")))};
}

// The blank is stored with the word so that formatting can join prefix and date directly; an empty
// word stays empty and adds no stray blank.
std::string WithBlankAfter(const std::string& word) {
    return word.empty() ? word : word + " ";
}

std::string WithBlanksAround(const std::string& word) {
    return word.empty() ? word : " " + word + " ";
}

// An index into an array of N words; outside it is the caller's error.
template <std::size_t N>
std::size_t Index(const std::array<std::string, N>&, int index, const char* procName) {
    // The sign is tested first, because a negative index cast to size_t would become a huge
    // number.
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        throw QVError(SubscriptOutOfRange, "Subscript out of range",
                      QVError::SourceText("CTMGDate", procName, ""));
    return static_cast<std::size_t>(index);
}

} // namespace

// A missing short form is the first letter, so "before" also stores "b ". CompileDateTemplate
// copies these words, so a template compiled earlier keeps the old ones until it is compiled
// again; this holds for connectors and month names too.
void CTMGDate::SetPrefixWords(int qualifier, std::string_view text) {
    WordPair words = SplitWordPair(text, 1);
    std::size_t i = Index(m_prefixLong, qualifier, "SetPrefixWords");
    m_prefixLong[i] = WithBlankAfter(words.longForm);
    m_prefixShort[i] = WithBlankAfter(words.shortForm);
}

void CTMGDate::SetConnectorWords(int qualifier, std::string_view text) {
    WordPair words = SplitWordPair(text, 1);
    std::size_t i = Index(m_connectorLong, qualifier, "SetConnectorWords");
    m_connectorLong[i] = WithBlanksAround(words.longForm);
    m_connectorShort[i] = WithBlanksAround(words.shortForm);
}

// The index is the month number itself, 1 to 12, as the formatting methods look it up. No blank is
// stored here; FormatDatePart adds its own.
void CTMGDate::SetMonthName(int month, std::string_view text) {
    WordPair names = SplitWordPair(text, 3);
    std::size_t i = Index(m_monthLong, month, "SetMonthName");
    m_monthLong[i] = names.longForm;
    m_monthShort[i] = names.shortForm;
}

// The short form is discarded. FormatTemplateWeekday looks names up with Sunday as 1 and Saturday
// as 7.
void CTMGDate::SetWeekdayName(int weekday, std::string_view text) {
    m_weekdayNames[Index(m_weekdayNames, weekday, "SetWeekdayName")] =
        SplitWordPair(text, 3).longForm;
}

const std::string& CTMGDate::GetMonthName(int month) const {
    return m_monthLong[Index(m_monthLong, month, "GetMonthName")];
}

const std::string& CTMGDate::GetWeekdayName(int weekday) const {
    return m_weekdayNames[Index(m_weekdayNames, weekday, "GetWeekdayName")];
}

// Positions 2 to 5 hold the year, 6 to 7 the month, 8 to 9 the day, and a '1' at 10 marks old
// style. SecondDate reads the same pattern ten positions later, from 12 to 20.
CTMGDate::DatePiece CTMGDate::FirstDate(std::string_view value) {
    return {Number(value, 2, 5), Number(value, 6, 7), Number(value, 8, 9), At(value, 10) == '1'};
}

CTMGDate::DatePiece CTMGDate::SecondDate(std::string_view value) {
    return {Number(value, 12, 15), Number(value, 16, 17), Number(value, 18, 19),
            At(value, 20) == '1'};
}

std::string CTMGDate::YearWithStyle(const DatePiece& piece, std::size_t minDigits) {
    // A month or day of 0 also counts as before 25 March, so an old-style date with just a year
    // gets the double form.
    bool beforeNewYear = piece.month < 3 || (piece.month == 3 && piece.day < 25);
    if (!piece.oldStyle || !beforeNewYear)
        return Padded(piece.year, minDigits);
    // The old-style year began on 25 March: show the year before and the last digits of the
    // year. A century year keeps both digits ("1699/00"), which a lone "0" would not say.
    int lastDigits = piece.year % 100;
    // Old-style 10 February 1752 gives "1751/52", and 1705 gives "1704/5". minDigits does not
    // apply to this form.
    return std::to_string(piece.year - 1) + "/" +
           (lastDigits == 0 ? std::string("00") : std::to_string(lastDigits));
}

std::string CTMGDate::FreeText(std::string_view value) const {
    std::size_t textStart = 0;
    // The first character is a marker and not part of the text. Decoding it, instead of dropping
    // one byte, keeps a multi-byte character whole.
    if (!value.empty())
        Utf8::Decode(value, textStart);
    return TrimBlanks(CleanMemoText(value.substr(textStart), m_memoMode));
}

// Unknown parts are left out with their blank. 5 March 1900 gives "5 March 1900" in the long form
// and "05 Mar 1900" in the short one; without a day the short form is "Mar 1900".
std::string CTMGDate::FormatDatePart(const DatePiece& piece, bool longForm) const {
    std::string s;
    if (piece.day >= 1)
        s += Padded(piece.day, longForm ? 1 : 2) + " ";
    // The range test guards the array lookup, since two digits can hold up to 99.
    if (piece.month >= 1 && piece.month <= 12)
        s += (longForm ? m_monthLong : m_monthShort)[static_cast<std::size_t>(piece.month)] + " ";
    if (piece.year >= 1)
        s += YearWithStyle(piece, 4);
    // Trimming removes the blank left behind a day or month when the year is unknown.
    return TrimBlanks(s);
}

std::string CTMGDate::FormatFixed(std::string_view value, bool longForm) const {
    if (!IsRegular(value))
        return FreeText(value);
    const auto& prefix = longForm ? m_prefixLong : m_prefixShort;
    const auto& connector = longForm ? m_connectorLong : m_connectorShort;
    std::string t = FormatDatePart(FirstDate(value), longForm);
    char q = At(value, 11);
    // Qualifiers 0 to 4 put a word before a single date; 5 to 7 join two dates and use the same
    // index for prefix and connector. With "from" and "to" set for 5, the result reads "from 1900
    // to 1910". With another character the date stands without a word.
    if (q >= '0' && q <= '4') {
        t = prefix[static_cast<std::size_t>(q - '0')] + t;
    } else if (q >= '5' && q <= '7') {
        auto index = static_cast<std::size_t>(q - '0');
        t = prefix[index] + t + connector[index] + FormatDatePart(SecondDate(value), longForm);
    }
    if (At(value, 21) == '1')
        t += '?';
    return t;
}

std::string CTMGDate::FormatDateLong(std::string_view value) const {
    return FormatFixed(value, true);
}

std::string CTMGDate::FormatDateAbbrev(std::string_view value) const {
    return FormatFixed(value, false);
}

std::string CTMGDate::FormatYears(std::string_view value) {
    if (!IsRegular(value))
        return {};
    int year1 = Number(value, 2, 5);
    // An unknown first year gives an empty result even when the second year is known.
    if (year1 < 1)
        return {};
    std::string s = Padded(year1, 4);
    char q = At(value, 11);
    if (q == '5' || q == '6' || q == '7') {
        int year2 = Number(value, 12, 15);
        // A range inside one year is written as that year alone. Otherwise 1900 and 1910 give
        // "1900|1910" for qualifier 6 and "1900-1910" for 5 and 7.
        if (year2 != 0 && year2 != year1)
            s += (q == '6' ? "|" : "-") + Padded(year2, 4);
    }
    if (At(value, 21) == '1')
        s += '?';
    return s;
}

std::string CTMGDate::ChooseByPrecision(std::string_view value, std::string_view dayText,
                                        std::string_view monthText, std::string_view yearText) {
    char q = At(value, 11);
    // Values outside qualifiers 3 and 6 give a single blank, not an empty string, so a caller
    // cannot detect them by testing for empty.
    if (!IsRegular(value) || (q != '3' && q != '6'))
        return " ";
    // The finest known part of the first date decides: a day other than "00" wins, then the month,
    // and the year text is the fallback.
    if (Field(value, 8, 9) != "00")
        return std::string(dayText);
    if (Field(value, 6, 7) != "00")
        return std::string(monthText);
    return std::string(yearText);
}
