/*
 * Supplies the site code with text, path, date and file-reading helpers that keep no state between
 * calls. FileDate and FormatDate share one number format, so a file's time can go straight from
 * one to the other. Failures differ by helper: ConfinedPath answers with an empty path, which
 * FileDate accepts and turns into 0, while ReadTextFile raises an error.
 */
#include "sitedef/SdfFiles.h"

#include "foundation/CStrings.h"
#include "foundation/FileFunctions.h"
#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"
#include "platform/files/PathResolver.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>

namespace fs = std::filesystem;

namespace SdfFiles {

std::string UpperFirst(const std::string& text) {
    if (text.empty()) {
        return text;
    }
    size_t pos = 0;
    char32_t first = Utf8::Decode(text, pos);
    // In these ranges a capital lies 32 below its small letter: U+00E9 becomes U+00C9. F7 is the
    // division sign and FF has its capital outside Latin-1, so both are left alone.
    if ((first >= U'a' && first <= U'z') || (first >= 0xE0 && first <= 0xFE && first != 0xF7)) {
        first -= 32;
    }
    return Utf8::Encode(first) + text.substr(pos);
}

std::string StripTags(const std::string& text) {
    return CStrings().StripTags(text);
}

fs::path ConfinedPath(const fs::path& folder, const std::string& name) {
    if (folder.empty() || name.empty()) {
        return {};
    }
    std::string relative = name;
    // Backslashes must become slashes before the checks below: Linux takes a backslash as part of
    // a file name, so a step up written with one would count as a plain name.
    for (char& c : relative) {
        if (c == '\\') {
            c = '/';
        }
    }
    // The leading slash also covers network names, whose backslashes are slashes by now. Joining
    // folder with an absolute path would discard folder altogether.
    if (relative.front() == '/' || (relative.size() > 1 && relative[1] == ':')) {
        return {};
    }
    // Normalizing moves the steps up that remain to the front, so testing the first part is
    // enough: a/../b becomes b and is accepted, a/../../b becomes ../b and is refused.
    fs::path normal = fs::path(relative).lexically_normal();
    if (normal.empty() || *normal.begin() == "..") {
        return {};
    }
    // Names written on Windows may differ in letter case from the files here.
    if (auto found = PathResolver().Resolve(normal.string(), folder)) {
        return *found;
    }
    // Reached when Resolve finds nothing. The path keeps the given spelling, so a non-empty result
    // does not prove that the file exists.
    return folder / normal;
}

double FileDate(const fs::path& path) {
    std::error_code ec;
    if (path.empty()) {
        return 0;
    }
    auto written = fs::last_write_time(path, ec);
    if (ec) {
        return 0;
    }
    auto system = std::chrono::file_clock::to_sys(written);
    std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
    std::tm local{};
    localtime_r(&seconds, &local);
    // Days from 30 December 1899 to the local calendar date, plus the time of day.
    std::tm day = local;
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    // timegm reads the local calendar fields as if they were UTC, so midnight divides by 86400
    // without remainder and neither time zone nor summer time shifts the day. 25569 is the day
    // number of 1 January 1970; 18:00 on that day gives 25569.75.
    double days = static_cast<double>(timegm(&day) / 86400) + 25569.0;
    return days + (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

namespace {

const char* const MonthNames[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};
const char* const DayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};

std::string Two(int value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

} // namespace

std::string FormatDate(double date, const std::string& pattern) {
    long long days = static_cast<long long>(std::floor(date));
    // Rounding can give 86400 just before midnight; as the seconds are added to the day below,
    // that carries into the next date. For 25569.75 the result is 64800, which is 18:00.
    int secondsOfDay = static_cast<int>(std::lround((date - static_cast<double>(days)) * 86400.0));
    std::time_t t = static_cast<std::time_t>((days - 25569) * 86400 + secondsOfDay);
    std::tm tm{};
    // The number already holds local time, so it is split as UTC to avoid a second zone shift.
    gmtime_r(&t, &tm);
    std::string out;
    bool afterHour = false;
    for (size_t i = 0; i < pattern.size();) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i])));
        // A run of the same letter, in either case, is one field, and its length selects the form.
        size_t run = 1;
        while (i + run < pattern.size() &&
               std::tolower(static_cast<unsigned char>(pattern[i + run])) == c) {
            ++run;
        }
        switch (c) {
        case 'd':
            out += run == 1   ? std::to_string(tm.tm_mday)
                   : run == 2 ? Two(tm.tm_mday)
                   : run == 3 ? std::string(DayNames[tm.tm_wday]).substr(0, 3)
                              : std::string(DayNames[tm.tm_wday]);
            break;
        case 'm':
            // In hh:mm the colon leaves afterHour set, so mm means minutes; in dd/mm/yyyy no hour
            // came before, so it means the month. Runs of three or more stay month names even
            // after an hour.
            if (afterHour && run <= 2) {
                out += run == 1 ? std::to_string(tm.tm_min) : Two(tm.tm_min);
            } else {
                out += run == 1   ? std::to_string(tm.tm_mon + 1)
                       : run == 2 ? Two(tm.tm_mon + 1)
                       : run == 3 ? std::string(MonthNames[tm.tm_mon]).substr(0, 3)
                                  : std::string(MonthNames[tm.tm_mon]);
            }
            break;
        case 'y':
            out += run <= 2 ? Two((tm.tm_year + 1900) % 100) : std::to_string(tm.tm_year + 1900);
            break;
        case 'h':
            out += run == 1 ? std::to_string(tm.tm_hour) : Two(tm.tm_hour);
            break;
        case 'n':
            out += run == 1 ? std::to_string(tm.tm_min) : Two(tm.tm_min);
            break;
        case 's':
            out += run == 1 ? std::to_string(tm.tm_sec) : Two(tm.tm_sec);
            break;
        default:
            out += pattern.substr(i, run);
            break;
        }
        if (c == 'h') {
            afterHour = true;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            // Another letter ends the effect of the hour; digits, blanks and punctuation do not.
            afterHour = false;
        }
        i += run;
    }
    return out;
}

std::string ReadTextFile(const fs::path& path, bool* readAsUtf8) {
    std::error_code ec;
    // With the error code passed in, a missing file, a folder and a failed query end in the
    // QVError below, not in a filesystem exception.
    if (!fs::is_regular_file(path, ec)) {
        throw QVError(-1, "Cannot read the file '" + path.string() + "'.", "ReadTextFile");
    }
    return FileFunctions::ReadTextFileUtf8OrAnsi(path.string(), readAsUtf8);
}

} // namespace SdfFiles
