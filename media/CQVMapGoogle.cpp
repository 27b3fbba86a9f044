/*
 * Writes the script of a map as a function that MapOpen begins and MapClose ends and then calls.
 * Whatever is appended between them runs inside the function and can use its local variable map.
 * Both calls take the names from the item's script id, so they must be given the same item.
 */
#include "media/CQVMapGoogle.h"

#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/HtmlLinks.h"
#include "media/CQVMapPoint.h"
#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"

#include <utility>

CQVMapGoogle::CQVMapGoogle(std::string key, std::string cultureCode)
    : m_key(std::move(key)), m_cultureCode(std::move(cultureCode)) {}

std::string CQVMapGoogle::LibraryURL() const {
    // The address stands in an HTML attribute: "&" as "&amp;", the values URL-encoded.
    CStrings strings;
    // With the culture code "en" and no key the address ends in "language=en"; the key parameter
    // is left out rather than sent empty.
    std::string url =
        std::string(LibraryAddress) + "?v=3&amp;language=" + strings.URLEncode(m_cultureCode);
    if (!m_key.empty())
        url += "&amp;key=" + strings.URLEncode(m_key);
    return url;
}

void CQVMapGoogle::PageInitialization(CStringBuilder&, XmlNode, CScriptPage& page) {
    page.AddScriptFile(LibraryURL(), false);
}

void CQVMapGoogle::MapOpen(CStringBuilder& sb, XmlNode item) {
    CQVMapPoint point;
    point.ReadFrom(item);
    const std::string id = ScriptId(item);
    sb.Append("function addmap" + id + "() {");
    sb.Append(" var map = new qvGoogleMap({elementID:'map" + id + "',center:" + point.JSPoint() +
              ",zoom:" + ZoomScript(item) + ",mapType:" +
              modQuorvel::ScriptString(XmlDoc::ChildText(item, "map-style", "Road")) + "});");
}

void CQVMapGoogle::MapClose(CStringBuilder& sb, XmlNode item) {
    const std::string id = ScriptId(item);
    if (XmlDoc::ChildText(item, "list-position", "None") != "None")
        sb.Append("map.mapItems.refreshList('#list" + id + "');");
    sb.AppendLine("}");
    // The function is called directly, without a queue, because AddScriptToPage places the whole
    // text in the page's ready script.
    sb.AppendLine("addmap" + id + "();");
}

void CQVMapGoogle::AddScriptToPage(CScriptPage& page, const CStringBuilder& sb, XmlNode) {
    page.AddReadyScript(sb.Text());
}
