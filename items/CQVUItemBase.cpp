/*
 * Reads a child's text from an item's XML and normalises its line ends or cuts it to its first
 * character.
 */
#include "items/CQVUItemBase.h"

#include "sitedef/XmlDoc.h"

#include <cctype>

std::string CQVUItemBase::TextCrLf(XmlNode item, const char* child) {
    const std::string text = XmlDoc::ChildText(item, child);
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The index is tested first because a line feed at the very start has no character before
        // it.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

std::string CQVUItemBase::FirstLetterLower(XmlNode item, const char* child, char fallback) {
    std::string text = XmlDoc::ChildText(item, child);
    if (text.empty())
        text = std::string(1, fallback);
    std::size_t length = 1;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so "Éa" keeps two bytes and skips the
    // lower-casing.
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    text.resize(length);
    if (length == 1)
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}
