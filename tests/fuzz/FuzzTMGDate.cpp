// Date values come from TMG tables and date templates from site files: neither may crash a
// build, whatever they hold.
#include "platform/base/QVError.h"
#include "tmg/CTMGDate.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t split = input.find('\0');
    std::string_view dateTemplate = input.substr(0, split);
    std::string value(split == std::string_view::npos ? "" : input.substr(split + 1));
    CTMGDate date;
    date.CompileDateTemplate(dateTemplate);
    date.SetLifespanFormat(static_cast<int>(size % 3));
    date.FormatTemplate(value);
    date.FormatTemplateYear(value);
    date.FormatDateLong(value);
    date.FormatDateAbbrev(value);
    date.FormatLifespan("b. ", value, "d. ", value);
    CTMGDate::FormatYears(value);
    CTMGDate::ChooseByPrecision(value, "on", "in", "in");
    CTMGDate::SplitRange(value);
    CTMGDate::PeriodStart(value, 10);
    CTMGDate::CompareApprox(value, "119000305030000000000");
    // Dates past 31 December 9999 are reported as errors, not crashes.
    try {
        date.FormatTemplateWeekday(value);
        CTMGDate::NextDayValue(value);
        CTMGDate::AgeInYears("101000101030000000000", value);
        CTMGDate::AgeParts(value, "199991231030000000000");
    } catch (const QVError&) {
    }
    return 0;
}
