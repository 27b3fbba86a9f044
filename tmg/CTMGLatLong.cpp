#include "tmg/CTMGLatLong.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace {

constexpr std::string_view NumberFormat = "#0.0#######";
constexpr std::size_t CompactLength = 15;

// A field of digits only (no sign, no blanks).
bool ReadDigits(std::string_view text, int32_t& value) {
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && text.front() != '-' &&
           text.front() != '+';
}

// Degrees, minutes, seconds and the hemisphere letter of one half of the compact form; the
// letter may be written in either case.
bool ReadHalf(std::string_view half, int degreeDigits, char negative, char positive, double& value,
              int32_t& degrees, int32_t& minutes, int32_t& seconds) {
    const std::size_t d = static_cast<std::size_t>(degreeDigits);
    if (!ReadDigits(half.substr(0, d), degrees) || !ReadDigits(half.substr(d, 2), minutes) ||
        !ReadDigits(half.substr(d + 2, 2), seconds))
        return false;
    const char letter = half[d + 4];
    const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 32) : letter;
    if (upper != negative && upper != positive)
        return false;
    value = degrees + (minutes + seconds / 60.0) / 60.0;
    if (upper == negative) {
        value = -value;
        degrees = -degrees;
    }
    return true;
}

// Whole degrees, minutes and seconds of a decimal value; minutes and seconds are truncated.
void SplitDegrees(double value, int32_t& degrees, int32_t& minutes, int32_t& seconds) {
    const double magnitude = std::fabs(value);
    const double whole = std::floor(magnitude);
    const double minutesValue = (magnitude - whole) * 60.0;
    degrees = static_cast<int32_t>(whole);
    minutes = static_cast<int32_t>(std::floor(minutesValue));
    seconds = static_cast<int32_t>(std::floor((minutesValue - minutes) * 60.0));
    if (value < 0)
        degrees = -degrees;
}

} // namespace

void CTMGLatLong::Reset() {
    Latitude = Longitude = 0;
    LatDegrees = LatMinutes = LatSeconds = 0;
    LongDegrees = LongMinutes = LongSeconds = 0;
    m_valid = false;
}

bool CTMGLatLong::Parse(std::string_view text) {
    Reset();
    bool negateLatitude = false;
    if (!text.empty() && text.front() == '-') {
        if (IgnoreDashed || text.starts_with("--"))
            return false;
        negateLatitude = true;
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    const bool decimal = text.find('.') != std::string_view::npos;
    if (decimal)
        m_valid = ParseDecimal(text, negateLatitude);
    else if (text.size() == CompactLength)
        m_valid = ParseCompact(text);
    // A value that cannot be read, or lies off the globe, leaves no numbers behind for the
    // templates of the next place to pick up.
    if (!m_valid || !InRange())
        Reset();
    return m_valid;
}

// The hemisphere letters say where the point lies; a dash before the value changes nothing
// ("-554232N0131127E" is Lund, in the north).
bool CTMGLatLong::ParseCompact(std::string_view text) {
    return ReadHalf(text.substr(0, 7), 2, 'S', 'N', Latitude, LatDegrees, LatMinutes, LatSeconds) &&
           ReadHalf(text.substr(7), 3, 'W', 'E', Longitude, LongDegrees, LongMinutes, LongSeconds);
}

bool CTMGLatLong::ParseDecimal(std::string_view text, bool negateLatitude) {
    // Backslashes go; commas and tildes separate like blanks, and any run of them is one
    // separator, so "40.7, -74.0" and "40.7 , -74.0" read alike.
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == '\\')
            continue;
        if (c == ' ' || c == ',' || c == '~' || c == '\t') {
            if (!current.empty())
                parts.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(std::move(current));
    if (parts.size() != 2)
        return false;
    if (negateLatitude)
        parts[0].insert(0, 1, '-');
    try {
        Latitude = m_numbers.ParseDouble(parts[0]);
        Longitude = m_numbers.ParseDouble(parts[1]);
    } catch (const std::exception&) {
        return false;
    }
    SplitDegrees(Latitude, LatDegrees, LatMinutes, LatSeconds);
    SplitDegrees(Longitude, LongDegrees, LongMinutes, LongSeconds);
    return true;
}

bool CTMGLatLong::InRange() const {
    // Written so that a value that is not a number fails too.
    return std::fabs(Latitude) <= 90.0 && std::fabs(Longitude) <= 180.0 && LatMinutes < 60 &&
           LatSeconds < 60 && LongMinutes < 60 && LongSeconds < 60;
}

std::string CTMGLatLong::LatitudeText() const {
    return m_numbers.FormatDouble(Latitude, NumberFormat);
}

std::string CTMGLatLong::LongitudeText() const {
    return m_numbers.FormatDouble(Longitude, NumberFormat);
}

std::string CTMGLatLong::JSPoint() const {
    return "{'y':" + LatitudeText() + ",'x':" + LongitudeText() + "}";
}
