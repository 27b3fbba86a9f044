/*
 * Returns the item's stored HTML unescaped, and adds a division around it only when
 * Utility::ClearStyle gives a style.
 */
#include "items/CQVUText.h"

#include "foundation/Utility.h"
#include "sitedef/XmlDoc.h"

std::string CQVUText::GetSubPageContent(XmlNode item, CScriptPage&, const std::string&) {
    const std::string text = XmlDoc::ChildText(item, "text");
    const std::string clear = Utility::ClearStyle(item);
    if (clear.empty())
        return text + "\r\n";
    return "<div style=\"" + clear + "\">" + text + "</div>\r\n";
}
