/*
 * Compares the text that FixedNumber::Format writes for a value, width and decimals with what the
 * C library's snprintf writes for the same three, so the expected strings are computed and not
 * typed in.
 */
#include "platform/xbase/FixedNumber.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

namespace {

std::string Printf(double value, int width, int decimals) {
    char text[512];
    // The stars take width and decimals from the arguments; by the C rules a negative precision
    // counts as none given, so {5, 4, -1} expects six decimals: "5.000000".
    const int length = std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
    return std::string(text, static_cast<std::size_t>(length));
}

// Whole numbers take a path of their own; every kind must come out as printf writes it.
TEST(FixedNumber, WritesWhatPrintfWrites) {
    const struct {
        double value;
        int width;
        int decimals;
    } cases[] = {
        {0, 10, 0},    {42, 10, 0},         {-42, 5, 0},
        {7, 1, 0},     {12345, 3, 0},       {-0.0, 4, 0},
        {-0.0, 6, 2},  {3, 8, 2},           {-3, 8, 2},
        {12.5, 6, 1},  {0.125, 8, 2},       {-0.5, 6, 0},
        {1e15, 20, 0}, {1e17, 20, 0},       {-9.99e14, 18, 0},
        {123, 0, 0},   {2147483647, 10, 0}, {1, 40, 33},
        {5, 4, -1},    {1.0 / 3, 12, 4},    {std::numeric_limits<double>::infinity(), 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixedNumber::Format(c.value, c.width, c.decimals),
                  Printf(c.value, c.width, c.decimals))
            << c.value << " width " << c.width << " decimals " << c.decimals;
}

} // namespace
