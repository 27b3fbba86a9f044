#include "foundation/Capitalize.h"

#include <gtest/gtest.h>

TEST(Capitalize, ProperCaseOpensWordsOnlyAtLetters) {
    Capitalize::Init();
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"o'brien", "O'Brien"},
        {"mcDONALD", "Mcdonald"},
        {"3rd", "3Rd"}, // the digit does not open a word, so the next letter does
        {"anne-marie smith", "Anne-Marie Smith"},
        {"", ""},
        {"MOVED to AMERICA", "Moved To America"},
        {"éMILE ZOLA", "Émile Zola"},       // letters of Windows-1252
        {"šARLOTA ŽIŽKA", "Šarlota Žižka"}, // the 0x8A..0x9F range
        {"łUKASZ", "Łukasz"},               // a letter Windows-1252 lacks
        {"ΑΘΗΝΑ", "Αθηνα"},
        {"a\xff"
         "b",
         "A\xff"
         "B"}, // bytes that are not UTF-8 pass through, without case
    };
    for (const Case& c : cases)
        EXPECT_EQ(Capitalize::ProperCase(c.text), c.expected) << c.text;
}
