#include "items/CQVUHeading.h"

#include "foundation/CStrings.h"
#include "foundation/Utility.h"
#include "sitedef/XmlDoc.h"

std::string CQVUHeading::GetSubPageContent(XmlNode item, CScriptPage&, const std::string&) {
    std::string level = XmlDoc::ChildText(item, "level");
    // An empty level would write "<>": it takes the default like a missing one.
    if (level.empty())
        level = "h2";
    // The id names the element; a hand-edited one must not end the attribute.
    std::string block =
        "<" + level + " id=\"" + CStrings().XMLEncode(XmlDoc::Attr(item, "id"), true) + "\"";
    const std::string clear = Utility::ClearStyle(item);
    if (!clear.empty())
        block += " style=\"" + clear + "\"";
    block += ">" + XmlDoc::ChildText(item, "title") + "</" + level + ">\r\n";
    return block + TextCrLf(item, "text");
}
