#include "items/CQVWebFont.h"

#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"

std::string CQVWebFont::FamilySpec(XmlNode item) {
    std::string spec = XmlDoc::ChildText(item, "code");
    char separator = ':';
    for (XmlNode variant : XmlDoc::Children(item, "variant")) {
        spec += separator;
        spec += variant.Attribute("code").value_or("");
        separator = ',';
    }
    return spec;
}

void CQVWebFont::AddToPage(XmlNode item, CScriptPage& page) {
    page.AddWebFont(FamilySpec(item));
}
