#include "foundation/CSafeFileName.h"

#include "platform/base/Utf8.h"

#include <cstring>

namespace {

struct Fold {
    const char* letters; // UTF-8
    char plain;
};

// Accented letters of Latin-1 and the letter each stands for without its accent.
const Fold Folds[] = {
    {"ÀÁÂÃÄÅ", 'A'}, {"Ç", 'C'},    {"Ð", 'D'},     {"ÈÉÊË", 'E'},   {"ÌÍÎÏ", 'I'}, {"Ñ", 'N'},
    {"ÒÓÔÕÖ", 'O'},  {"ÙÚÛÜ", 'U'}, {"Ý", 'Y'},     {"àáâãäå", 'a'}, {"ç", 'c'},    {"èéêë", 'e'},
    {"ìíîï", 'i'},   {"ñ", 'n'},    {"òóôõö", 'o'}, {"ß", 's'},      {"ùúûü", 'u'}, {"ýÿ", 'y'},
};

} // namespace

CSafeFileName::CSafeFileName() {
    m_table.fill('-');
    for (int c = 0; c < 256; ++c) {
        bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                    (c != 0 && std::strchr(".,+_()", c) != nullptr);
        if (keep)
            m_table[static_cast<std::size_t>(c)] = static_cast<char>(c);
    }
    for (const Fold& fold : Folds) {
        std::string_view letters(fold.letters);
        for (std::size_t pos = 0; pos < letters.size();)
            m_table[Utf8::Decode(letters, pos)] = fold.plain;
    }
}

std::string CSafeFileName::Convert(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = Utf8::Decode(text, pos);
        if (c >= 1 && c <= 255)
            out += m_table[c];
        else if (c == U'Š')
            out += 'S';
        else if (c == U'Ž')
            out += 'Z';
        else if (c == U'ž')
            out += 'z';
        else
            out += '-';
    }
    return out;
}
