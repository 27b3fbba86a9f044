// Dates typed by users: any text gives a TMG date value, never a crash, and a date the parser
// accepts is one the calendar has.
#include "narrative/CDateParser.h"
#include "platform/base/QVError.h"
#include "tmg/CTMGDate.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CDateParser parser;
    bool regular = false;
    try {
        regular = parser.Parse(text);
    } catch (const QVError&) {
        regular = false;
    }
    const std::string value = parser.ToTMGValue(text);
    if (value.empty())
        __builtin_trap();
    if (!regular)
        return 0;
    if (value.size() != 21 || value[0] != '1')
        __builtin_trap();
    if (parser.Day1 > 0) {
        // The stored day must survive a trip through the calendar unchanged.
        const CalendarDate date = CTMGDate::ToCalendarDate(value);
        if (!date.ok() || static_cast<unsigned>(date.day()) != static_cast<unsigned>(parser.Day1))
            __builtin_trap();
    }
    return 0;
}
