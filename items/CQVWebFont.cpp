#include "items/CQVWebFont.h"

#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"

std::string CQVWebFont::FamilyRequest(XmlNode item) {
    std::string request = XmlDoc::ChildText(item, "code");
    char separator = ':';
    for (XmlNode variant : XmlDoc::Children(item, "variant")) {
        request += separator;
        request += variant.Attribute("code").value_or("");
        separator = ',';
    }
    return request;
}

void CQVWebFont::AddToPage(XmlNode item, CScriptPage& page) {
    page.AddWebFont(FamilyRequest(item));
}
