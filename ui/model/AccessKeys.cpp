/*
 * Finds, strips and assigns the "&" marks of captions. The three functions share one reading of
 * "&&" as a literal ampersand, so a caption made by Assign() can be read back by the other two.
 */
#include "ui/model/AccessKeys.h"

#include "foundation/TextToolkit.h"

#include <cctype>

namespace AccessKeys {

char KeyOf(std::string_view caption) {
    for (std::size_t index = 0; index + 1 < caption.size(); ++index) {
        if (caption[index] != '&')
            continue;
        if (caption[index + 1] != '&')
            return Ascii::Lower(caption[index + 1]);
        // Steps over the second ampersand, else "A&&B" would give the key "b".
        ++index;
    }
    return 0;
}

std::string Plain(std::string_view caption) {
    std::string text;
    for (std::size_t index = 0; index < caption.size(); ++index) {
        if (caption[index] == '&' && index + 1 < caption.size())
            ++index;
        text += caption[index];
    }
    return text;
}

std::string Assign(std::string_view text, std::set<char>& taken) {
    std::string caption;
    bool assigned = false;
    for (char c : text) {
        if (c == '&') {
            caption += "&&";
            continue;
        }
        // With "s" taken, "Save & Close" becomes "S&ave && Close" and "a" is taken too.
        if (!assigned && std::isalnum(static_cast<unsigned char>(c)) &&
            !taken.count(Ascii::Lower(c))) {
            taken.insert(Ascii::Lower(c));
            caption += '&';
            assigned = true;
        }
        caption += c;
    }
    return caption;
}

} // namespace AccessKeys
