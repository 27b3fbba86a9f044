#include "foundation/Capitalize.h"

#include "foundation/CaseMap.h"
#include "platform/base/Utf8.h"

void Capitalize::Init() {
    CaseMap::Instance();
}

Capitalize::LetterClass Capitalize::ClassOf(char32_t character) {
    const CaseMap& cases = CaseMap::Instance();
    if (cases.ToUpper(character) != character)
        return LowerCase;
    if (cases.ToLower(character) != character)
        return UpperCase;
    return NoCase;
}

std::string Capitalize::ProperCase(std::string_view text) {
    const CaseMap& cases = CaseMap::Instance();
    std::string result;
    result.reserve(text.size());
    bool inWord = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t character = Utf8::Decode(text, pos);
        const char32_t written = inWord ? cases.ToLower(character) : cases.ToUpper(character);
        // An unchanged character keeps its bytes, so bytes that are not UTF-8 pass through.
        if (written == character)
            result.append(text.substr(start, pos - start));
        else
            result += Utf8::Encode(written);
        // A letter opens a word or goes on with it; a character without case closes it.
        inWord = ClassOf(character) != NoCase;
    }
    return result;
}
