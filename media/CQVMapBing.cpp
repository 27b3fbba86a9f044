/*
 * Writes the JavaScript that starts a map. MapOpen begins a function named after the item and
 * creates the local variable map in it; MapClose ends that function and queues it in qv.bingMaps.
 * Code that uses map has to be appended between the two calls, and both need the same item for
 * their names to match.
 */
#include "media/CQVMapBing.h"

#include "foundation/CStringBuilder.h"
#include "foundation/HtmlLinks.h"
#include "media/CQVMapPoint.h"
#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"

#include <utility>

CQVMapBing::CQVMapBing(std::string key) : m_key(std::move(key)) {}

void CQVMapBing::PageInitialization(CStringBuilder&, XmlNode, CScriptPage& page) {
    page.AddScriptFile(LibraryURL, true);
}

void CQVMapBing::MapOpen(CStringBuilder& sb, XmlNode item) {
    CQVMapPoint point;
    point.ReadFrom(item);
    const std::string id = ScriptId(item);
    sb.Append("function addmap" + id + "() {");
    std::string open = " var map = new qvBingMap({elementID:'map" + id +
                       "',center:" + point.JSPoint() + ",zoom:" + ZoomScript(item);
    if (!m_key.empty())
        open += ",key:" + modQuorvel::ScriptString(m_key);
    open += ",mapType:" + modQuorvel::ScriptString(XmlDoc::ChildText(item, "map-style", "Road")) +
            "});";
    sb.Append(open);
}

void CQVMapBing::MapClose(CStringBuilder& sb, XmlNode item) {
    const std::string id = ScriptId(item);
    // The list is refreshed inside the function, where map is still in scope. An item without a
    // list-position counts as "None".
    if (XmlDoc::ChildText(item, "list-position", "None") != "None")
        sb.Append("map.mapItems.refreshList('#list" + id + "');");
    sb.AppendLine("};");
    sb.AppendLine("qv.bingMaps.push(addmap" + id + ");");
}

void CQVMapBing::AddScriptToPage(CScriptPage& page, const CStringBuilder& sb, XmlNode) {
    // The plain block: the function must be queued while the page loads, before the
    // asynchronous library calls addBingMaps.
    page.AddScript(sb.Text());
}
