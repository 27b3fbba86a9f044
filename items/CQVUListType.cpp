#include "items/CQVUListType.h"

#include "foundation/CStrings.h"
#include "sitedef/XmlDoc.h"

std::string CQVUListType::ListWrapper::OpenTag() const {
    std::string tag = "<" + Element + " class=\"" + Classes + "\"";
    if (!Style.empty())
        tag += " style=\"" + Style + "\"";
    return tag + ">";
}

void CQVUListType::Apply(XmlNode item, ListWrapper& wrapper) {
    wrapper.Element = FirstLetterLower(item, "title", 'u') + "l";
    if (XmlDoc::ChildText(item, "spacing") == "Extra Spacing")
        wrapper.Classes += " splds";
    // The style's lines become one line: each line end (LF or CR LF) one blank.
    const std::string style = TextCrLf(item, "style");
    wrapper.Style = CStrings().Replace(style, "\r\n", " ");
}
