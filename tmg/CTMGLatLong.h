#pragma once

#include "foundation/CFloatNoLocale.h"

#include <cstdint>
#include <string>
#include <string_view>

// The geographic position of a place as TMG keeps it in the place part L9 (LatLong): either the
// compact form DDMMSSHDDDMMSSH (latitude then longitude, degrees, minutes, seconds and a
// hemisphere letter) or two decimal numbers separated by blanks, a comma or a tilde. One object
// serves many places: every Parse starts from a cleared state. Values outside the globe
// (latitude beyond 90, longitude beyond 180, minutes or seconds of 60 and more) are refused, so
// a typing error never puts a place on the wrong side of the world.
class CTMGLatLong {
public:
    // Reads one L9 value; true when it holds a position. A leading "-" is the minus sign of a
    // decimal latitude; in the compact form the hemisphere letter alone decides (two dashes, or
    // one with IgnoreDashed set, mark a value that is no position).
    bool Parse(std::string_view text);
    bool IsValid() const { return m_valid; }
    void Reset();

    // Decimal degrees with "." as decimal point, one to eight decimals ("40.0", "-73.98388889").
    std::string LatitudeText() const;
    std::string LongitudeText() const;
    // The point as a JavaScript object literal: {'y':latitude,'x':longitude}.
    std::string JSPoint() const;

    bool IgnoreDashed = false;

    // South and west are negative; the whole degrees carry the sign, minutes and seconds not.
    double Latitude = 0;
    double Longitude = 0;
    int32_t LatDegrees = 0;
    int32_t LatMinutes = 0;
    int32_t LatSeconds = 0;
    int32_t LongDegrees = 0;
    int32_t LongMinutes = 0;
    int32_t LongSeconds = 0;

private:
    bool ParseCompact(std::string_view text);
    bool ParseDecimal(std::string_view text, bool negateLatitude);
    bool InRange() const;

    CFloatNoLocale m_numbers;
    bool m_valid = false;
};
