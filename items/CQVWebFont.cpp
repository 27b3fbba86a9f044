#include "items/CQVWebFont.h"

#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"

namespace {

// A family or variant code as a part of the request's address: letters, digits and "+" (the
// service's blank in a family name) stay; everything else, the request's own separators among
// it, is percent-encoded, so a code from a site file cannot change the request or leave it.
std::string EncodedCode(const std::string& code) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : code) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '+' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += Hex[byte >> 4];
            out += Hex[byte & 0x0F];
        }
    }
    return out;
}

} // namespace

std::string CQVWebFont::FamilyRequest(XmlNode item) {
    std::string request = EncodedCode(XmlDoc::ChildText(item, "code"));
    char separator = ':';
    for (XmlNode variant : XmlDoc::Children(item, "variant")) {
        request += separator;
        request += EncodedCode(variant.Attribute("code").value_or(""));
        separator = ',';
    }
    return request;
}

void CQVWebFont::AddToPage(XmlNode item, CScriptPage& page) {
    page.AddWebFont(FamilyRequest(item));
}
