/*
 * Checks that UTF-8 text is counted, cut and repaired by character, and that Windows-1252 bytes
 * survive a trip through UTF-8 and back. Non-ASCII text is spelled as escapes, so the bytes
 * compared do not depend on how the compiler reads the source.
 */
#include "platform/base/Utf8.h"
#include "platform/base/Windows1252.h"

#include <gtest/gtest.h>

TEST(Utf8, CountsAndCutsCharactersNotBytes) {
    struct Case {
        std::string text;
        std::size_t length;
        std::string firstTwo;
    };
    const Case cases[] = {
        {"abc", 3, "ab"},
        {"\xC3\xA9t\xC3\xA9", 3, "\xC3\xA9t"}, // été
        {"Stra\xC3\x9F"
         "e",
         6, "St"},                                                               // Straße
        {"\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA", 3, "\xE5\xB1\xB1\xE7\x94\xB0"}, // 山田太
        {"\xF0\x9F\x98\x80x", 2, "\xF0\x9F\x98\x80x"},                           // emoji then x
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::Length(c.text), c.length) << c.text;
        EXPECT_EQ(Utf8::Substr(c.text, 0, 2), c.firstTwo) << c.text;
    }
}

TEST(Utf8, SanitizeReplacesEveryInvalidSequence) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    // In these cases each bad byte gets a U+FFFD of its own: the three bytes ED A0 80 give three
    // marks, not one for the whole sequence.
    const Case cases[] = {
        {"ok", "ok"},
        {"a\xFF"
         "b",
         "a" + fffd + "b"},
        {"\xC0\xAF", fffd + fffd},            // overlong "/"
        {"\xED\xA0\x80", fffd + fffd + fffd}, // surrogate
        {"\xE2\x82", fffd + fffd},            // truncated
    };
    for (const auto& c : cases) {
        std::string got = Utf8::Sanitize(c.in);
        EXPECT_EQ(got, c.out);
        EXPECT_TRUE(Utf8::IsValid(got));
    }
}

TEST(Windows1252, HighControlRangeMapsAsWindowsDoes) {
    std::string all;
    for (int b = 0x80; b <= 0x9F; ++b)
        all += static_cast<char>(b);
    std::string utf8 = Windows1252::ToUtf8(all);
    EXPECT_EQ(Utf8::Length(utf8), 32u);
    EXPECT_EQ(Utf8::Substr(utf8, 0, 1), "\xE2\x82\xAC");    // 0x80 -> €
    // The index is the byte's distance from 0x80: 0x99 - 0x80 = 0x19.
    EXPECT_EQ(Utf8::Substr(utf8, 0x19, 1), "\xE2\x84\xA2"); // 0x99 -> ™
    EXPECT_EQ(Utf8::Substr(utf8, 0x1F, 1), "\xC5\xB8");     // 0x9F -> Ÿ
    EXPECT_EQ(Windows1252::FromUtf8Lossy(utf8), all);       // round trip, undefined bytes too
    // The character has no Windows-1252 byte, so its three UTF-8 bytes become a single question
    // mark.
    EXPECT_EQ(Windows1252::FromUtf8Lossy("\xE5\xB1\xB1"), "?");
}
