#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Proper case for labels that users type in capitals or in lower case ("MOVED to america"
// becomes "Moved To America"): the first letter of every word upper case, the other letters of
// the word lower case. Only letters open a word, and any character without case (a digit, an
// apostrophe, a hyphen, a blank) closes it, so "o'brien" becomes "O'Brien" and "3rd" "3Rd".
//
// A character is a letter when it has another case form. Text here is Unicode, so a character
// that Windows-1252 ("ANSI") lacks is a letter too: names such as "łukasz" keep their first
// letter as the word's start.
class Capitalize {
public:
    enum LetterClass : uint8_t {
        NoCase = 0,    // digits, blanks, punctuation, code 0
        UpperCase = 1, // its lower-case form differs from it
        LowerCase = 2, // its upper-case form differs from it
    };

    // Loads the case tables; start-up calls it once, before any build needs them.
    static void Init();
    // The class of any character, by its own case forms.
    static LetterClass ClassOf(char32_t character);
    static std::string ProperCase(std::string_view text);
};
