/*
 * Turns a tag's date into the text of a date variable and sets the lead-in to go before it. The
 * position the dispatcher passes picks the case; without a usable one the name is looked up. D and
 * DD format the date through the shared date object and get a preposition, while the year and
 * decade variables leave the lead-in at one blank. A date that yields nothing becomes the site's
 * missing text, or an empty string when the variable is conditional.
 */
#include "narrative/CTMGSVDate.h"

#include "narrative/NarrativeText.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGTag.h"

namespace {
// The order has to match VariableNames, because the place in that list comes back as the index.
enum DateVariable : int16_t { VarD, VarDD, VarY, VarYear, VarDecade, VarCount };

const char* const VariableNames[VarCount] = {"D", "DD", "Y", "YEAR", "QV-DECADE"};
} // namespace

CTMGSVDate::CTMGSVDate(const CQVDFile& sdf, const CTMGDate& personDate)
    : m_date(personDate), m_missingDate(sdf.Item("Date Strings 1.Missing Date String")),
      m_dayPreposition(sdf.Item("Date Strings 1.Preposition Before a Day")),
      m_monthPreposition(sdf.Item("Date Strings 1.Preposition Before a Month")),
      m_yearPreposition(sdf.Item("Date Strings 1.Preposition Before a Year")) {}

std::vector<std::string> CTMGSVDate::GetVariables() const {
    return {std::begin(VariableNames), std::end(VariableNames)};
}

std::string CTMGSVDate::Missing(bool conditional) const {
    return conditional ? std::string() : " " + m_missingDate + " ";
}

std::string CTMGSVDate::GetValue(const CTMGTag* tag, const std::string& variable, int16_t index,
                                 bool conditional, bool /*pronoun*/) {
    if (index < 0 || index >= VarCount) {
        // Called without the dispatcher's position: find the name.
        const std::string upper = Ascii::Upper(variable);
        index = -1;
        for (int16_t i = 0; i < VarCount; ++i)
            if (upper == VariableNames[i])
                index = i;
    }
    const std::string date = tag ? tag->TagDate : std::string(CTMGDate::EmptyValue);
    const bool empty = CTMGDate::IsEmpty(date);
    std::string leadIn;
    std::string value;
    switch (index) {
    case VarD:
    case VarDD:
        if (empty) {
            value = Missing(conditional);
        } else if (index == VarDD && CTMGDate::Precision(date) == 3) {
            value = NarrativeText::EscapeText(m_date.FormatTemplateWeekday(date));
            leadIn = m_dayPreposition;
        } else {
            // An irregular date is the project's free text.
            value = NarrativeText::EscapeText(m_date.FormatTemplate(date));
        }
        // Reached by D, by a DD written without its weekday, and by DD when the site's day
        // preposition is empty.
        if (leadIn.empty())
            leadIn = CTMGDate::ChooseByPrecision(date, m_dayPreposition, m_monthPreposition,
                                                 m_yearPreposition);
        break;
    case VarY:
    case VarYear:
        value = empty ? std::string() : CTMGDate::FormatYears(date);
        if (value.empty())
            value = Missing(conditional);
        break;
    case VarDecade: {
        const int decade = CTMGDate::PeriodStart(date, 10);
        value = decade > 0 ? std::to_string(decade) : Missing(conditional);
        break;
    }
    default:
        break;
    }
    // A preposition gets a blank on both sides, "on" giving " on "; without one the lead-in is a
    // single blank.
    m_prefix = Text::TrimBlanks(leadIn).empty() ? " " : " " + leadIn + " ";
    return value;
}
