#include "items/CQVUListType.h"

#include "foundation/CStrings.h"
#include "sitedef/XmlDoc.h"

#include <cctype>

namespace {

// The first character of a text (all of its UTF-8 bytes), an ASCII letter in lower case.
std::string FirstLetterLower(const std::string& text) {
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    std::string first = text.substr(0, length);
    if (length == 1)
        first[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(first[0])));
    return first;
}

} // namespace

std::string CQVUListType::ListWrapper::OpenTag() const {
    std::string tag = "<" + Element + " class=\"" + Classes + "\"";
    if (!Style.empty())
        tag += " style=\"" + Style + "\"";
    return tag + ">";
}

void CQVUListType::Apply(XmlNode item, ListWrapper& wrapper) {
    // An empty title would give the element "l": it takes the default like a missing one.
    std::string title = XmlDoc::ChildText(item, "title");
    if (title.empty())
        title = "u";
    wrapper.Element = FirstLetterLower(title) + "l";
    if (XmlDoc::ChildText(item, "spacing") == "Extra Spacing")
        wrapper.Classes += " splds";
    // The style's lines become one line: each line end (LF or CR LF) one blank.
    const std::string style = TextCrLf(item, "style");
    wrapper.Style = CStrings().Replace(style, "\r\n", " ");
}
