#include "items/CQVUItemBase.h"

#include "sitedef/XmlDoc.h"

std::string CQVUItemBase::TextCrLf(XmlNode item, const char* child) {
    const std::string text = XmlDoc::ChildText(item, child);
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}
