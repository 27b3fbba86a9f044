#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// A day of the proleptic Gregorian calendar. The dates computed here lie between 1 January 1
// and 31 December 9999; a computation that would leave that range raises error 6 "Overflow".
using CalendarDate = std::chrono::year_month_day;

// A TMG date value and its formatting.
//
// TMG stores every date as a coded text in a 30-character field. A regular value reads
//   1 YYYYMMDD F Q YYYYMMDD F ?
// (positions 1-21): "1", the first date with zeros for unknown parts, its old-style flag, a
// qualifier digit (0 before, 1 say, 2 circa, 3 plain, 4 after, 5 between/and, 6 or,
// 7 from/to), the second date of a range, its old-style flag and the questionable flag.
// Blanks may follow. A value whose first character is not "1" is free text from its second
// character on. The empty value is "100000000030000000000".
//
// The operations on values alone are static. An instance holds the words and month and weekday
// names of the fixed forms, one compiled user date template and the lifespan settings; each
// instance is set up for one kind of date and shares nothing with other instances.
class CTMGDate {
public:
    static constexpr std::string_view EmptyValue = "100000000030000000000";

    struct Ages {
        int years = -1;
        int months = -1;
        int days = -1;
    };

    CTMGDate();

    // --- The value ---------------------------------------------------------------------------
    static bool IsRegular(std::string_view value);
    static bool IsEmpty(std::string_view value);
    // The qualifier digit of a regular value; "0" for free text.
    static std::string GetQualifier(std::string_view value);
    // Parts of the first date (0 when unknown or for free text).
    static int GetYear(std::string_view value);
    static int GetMonth(std::string_view value);
    static int GetDay(std::string_view value);
    // 0 for anything but a plain date with a year; else 1 year, 2 month, 3 day known.
    static int Precision(std::string_view value);
    static bool IsExactDate(std::string_view value);

    // Build 21-character values. A qualifier outside "0".."7" raises error -1.
    static std::string TMGValue(std::string_view qualifier, CalendarDate date1, CalendarDate date2);
    static std::string TMGValuePartial(std::string_view qualifier, int year1, int month1, int day1,
                                       int year2, int month2, int day2, int oldStyle1,
                                       int oldStyle2);
    // The two ends of a range as plain dates; any other value twice.
    static std::pair<std::string, std::string> SplitRange(std::string_view value);

    static CalendarDate ToCalendarDate(std::string_view value);
    static std::string NextDayValue(std::string_view value);
    // The first year of the period (of `period` years) the date falls in; -1 when unknown.
    static int PeriodStart(std::string_view value, int period);
    // -2 when either value is not a plain, "say" or "circa" date with a year; else -1, 0, 1.
    static int CompareApprox(std::string_view value1, std::string_view value2);
    // Whole years from value1 to value2; -1 when not computable.
    static int AgeInYears(std::string_view value1, std::string_view value2);
    static Ages AgeParts(std::string_view value1, std::string_view value2);

    // --- Words and fixed forms ---------------------------------------------------------------
    // Each text is "long" or "long||short"; a missing short form is cut from the long one.
    void SetPrefixWords(int qualifier, std::string_view text);
    void SetConnectorWords(int qualifier, std::string_view text);
    void SetMonthName(int month, std::string_view text);
    void SetWeekdayName(int weekday, std::string_view text); // Sunday 1 .. Saturday 7
    const std::string& GetMonthName(int month) const;
    const std::string& GetWeekdayName(int weekday) const;
    // How free-text dates are cleaned, as TMG memos are (0 to 4).
    void SetMemoMode(int mode) { m_memoMode = mode; }

    std::string FormatDateLong(std::string_view value) const;   // "before 5 March 1900"
    std::string FormatDateAbbrev(std::string_view value) const; // "b 05 Mar 1900"
    static std::string FormatYears(std::string_view value);     // "1900-1910"
    // dayText, monthText or yearText by how exactly a plain or "or" date is known, else " ".
    static std::string ChooseByPrecision(std::string_view value, std::string_view dayText,
                                         std::string_view monthText, std::string_view yearText);

    // --- User date template ------------------------------------------------------------------
    // Compiles a template such as "Aaaa d Mmmm yyyy". Copies the current words and names, so
    // set them first. False for an invalid template.
    bool CompileDateTemplate(std::string_view dateTemplate);
    std::string FormatTemplate(std::string_view value) const;
    std::string FormatTemplateYear(std::string_view value) const;
    std::string FormatTemplateWeekday(std::string_view value) const;

    // --- Lifespans ---------------------------------------------------------------------------
    int LifespanOption() const { return m_lifespanOption; }
    void SetLifespanOption(int option);
    void SetLifespanFormat(int format);
    // Takes effect when the option or the format is set next.
    void SetLineBreak(std::string lineBreak) { m_lineBreak = std::move(lineBreak); }
    std::string FormatLifespan(std::string_view label1, std::string_view value1,
                               std::string_view label2, std::string_view value2) const;
    std::string FormatDateList(std::span<const std::string> labels,
                               std::span<const std::string> values, std::size_t count) const;
    // A lifespan with a third date between birth and death (a spouse's marriage): the third
    // date always carries its label, so that it is never read as a death, and birth and death
    // keep their places as in FormatLifespan ("(1914 - m. 1946 - )" with no death known).
    // Without a third date, FormatLifespan.
    std::string FormatLifespanWithEvent(std::string_view label1, std::string_view value1,
                                        std::string_view eventLabel, std::string_view eventValue,
                                        std::string_view label2, std::string_view value2) const;

private:
    // One date of a lifespan as written, "" when it is empty; LifespanDate puts its label
    // before it in the labelled form.
    std::string LifespanValue(std::string_view value) const;
    std::string LifespanDate(std::string_view label, std::string_view value) const;
    // One date of a value: its year, month and day (0 when unknown) and old-style flag.
    struct DatePiece {
        int year = 0;
        int month = 0;
        int day = 0;
        bool oldStyle = false;
    };
    static DatePiece FirstDate(std::string_view value);
    static DatePiece SecondDate(std::string_view value);
    // The year as written: a dual year ("1704/5") for an old-style date before 25 March.
    static std::string YearWithStyle(const DatePiece& piece, std::size_t minDigits);

    std::string FreeText(std::string_view value) const;
    std::string FormatFixed(std::string_view value, bool longForm) const;
    std::string FormatDatePart(const DatePiece& piece, bool longForm) const;
    std::string FormatTemplatePart(const DatePiece& piece) const;
    std::string RenderLayout(int layout, const DatePiece& piece) const;
    std::string DayText(const DatePiece& piece, bool& present) const;
    std::string MonthText(const DatePiece& piece, bool& present) const;
    std::string YearText(const DatePiece& piece, bool& present) const;
    void ApplyLifespanSeparators();

    // Words and names of the fixed forms.
    std::array<std::string, 8> m_prefixLong;
    std::array<std::string, 8> m_prefixShort;
    std::array<std::string, 8> m_connectorLong;
    std::array<std::string, 8> m_connectorShort;
    std::array<std::string, 13> m_monthLong;
    std::array<std::string, 13> m_monthShort;
    std::array<std::string, 8> m_weekdayNames;
    int m_memoMode = 0;

    // Lifespan settings and the separators derived from them.
    int m_lifespanOption = 0;
    int m_lifespanFormat = 0;
    std::string m_lineBreak = "\r\n";
    std::string m_lifespanOpen;
    std::string m_lifespanBetween;
    std::string m_lifespanMiddle;
    std::string m_lifespanClose;

    // The compiled template. Slot 1 is the qualifier, slots 2-4 the date fields in the order
    // the template names them, slot 0 text before the qualifier.
    int m_templateOrder = 0;
    // Number patterns: "0" no leading zero, "00" two digits, "000"/"0000" at least so many.
    std::string m_dayFormat = "00";
    std::string m_dayUnknown;
    bool m_numericMonth = false;
    std::string m_monthFormat = "00";
    std::string m_monthUnknown;
    std::string m_yearFormat = "0000";
    std::string m_yearUnknown;
    std::array<std::string, 5> m_fieldBefore;
    std::array<std::string, 5> m_fieldAfter;
    std::array<std::string, 5> m_fieldSeparator;
    std::array<std::string, 13> m_templateMonth;
    std::array<std::string, 8> m_templatePrefix;
    std::array<std::string, 8> m_templateConnector;
};
