#pragma once

#include <string>
#include <string_view>

// Decimal numbers in the fixed form, "." before the decimals and "," between groups of
// thousands, whatever LC_NUMERIC says (latitudes and longitudes are stored this way). Parsing
// and formatting never consult the locale; the readers report what the locale would use.
class CFloatNoLocale {
public:
    // Reads the separators of the calling thread's LC_NUMERIC locale.
    CFloatNoLocale();

    // The value of a fixed-form number: blanks around it, a sign, digits with "," anywhere
    // among the whole digits, "." and decimals, an exponent. Anything else is error 13.
    double ParseDouble(std::string_view text) const;
    // The value formatted with a number format such as "#0.0#######" or "#,##0": "0" a digit
    // always shown, "#" a digit shown when needed, "," grouping by thousands, "." the decimal
    // point; text before the first and after the last placeholder is copied. Halves round
    // away from zero. An empty format gives the shortest form that reads back as the value.
    std::string FormatDouble(double value, std::string_view format) const;

    // True when the locale's separators are not "." and ",".
    bool ConvertToUS() const { return m_convertToUS; }
    const std::string& ThreadDecimal() const { return m_threadDecimal; }
    // The locale's thousands separator, "" when the locale groups no digits.
    const std::string& ThreadThousand() const { return m_threadThousand; }
    // The name of the locale (Linux names its locales; there are no numeric identifiers).
    const std::string& ThreadLCID() const { return m_threadLCID; }

private:
    std::string m_threadDecimal;
    std::string m_threadThousand;
    std::string m_threadLCID;
    bool m_convertToUS = false;
};
