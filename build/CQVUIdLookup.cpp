/*
 * Builds the form of an ID lookup item and the script that feeds it. GetSubPageContent returns the
 * division around the form template and, through AddLookupScript, leaves the style sheet and a
 * ready script on the same page. The script carries a table gathered person by person from the
 * People callbacks.
 */
#include "build/CQVUIdLookup.h"

#include "build/ScriptLiteral.h"
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"

#include <utility>

CQVUIdLookup::CQVUIdLookup(UserItemServices services, People people)
    : m_services(std::move(services)), m_people(std::move(people)) {}

std::string CQVUIdLookup::GetSubPageContent(XmlNode item, CScriptPage& page, const std::string&) {
    const CStrings strings;
    const std::string id = XmlDoc::Attr(item, "id");
    const std::string userClass = XmlDoc::ChildText(item, "user-class");
    std::string content = "<div id=\"" + strings.XMLEncode(id, true) + "\" class=\"idlookup-set";
    if (!userClass.empty())
        content += " " + strings.XMLEncode(userClass, true);
    content += "\">\r\n";
    if (m_services.ExpandTemplate)
        content += m_services.ExpandTemplate(TemplatePath);
    content += "</div>";
    AddLookupScript(item, page);
    return content;
}

void CQVUIdLookup::AddLookupScript(XmlNode item, CScriptPage& page) {
    // The flag is kept on the page, so a second lookup item there adds its script but not the
    // sheet again.
    if (!page.BooleanProperty("HasSearchCss")) {
        page.SetBooleanProperty("HasSearchCss", true);
        page.AddStyleSheet("qvsearch.css");
    }
    page.AddReadyScript(LookupScript(item));
}

std::string CQVUIdLookup::LookupScript(XmlNode item) {
    // The id "find" gives qv.ofind; "my id" has a space, so "omy id" becomes a quoted key of qv.
    const std::string id = XmlDoc::Attr(item, "id");
    // An id that is no script name (the site file may hold anything) is used as a quoted key.
    const std::string object = ScriptLiteral::IsIdentifier(id)
                                   ? "qv.o" + id
                                   : "qv[" + ScriptLiteral::Quoted("o" + id) + "]";
    std::string script = object + "=new QVIdLookup(" + ScriptLiteral::Quoted(id) + ");" + object +
                         ".people={" + LookupTable() + "};\r\n";
    // The script is told the file type only if it differs from ".htm"; ".html" is passed as
    // "html".
    if (m_services.PageSuffix != ".htm") {
        std::string suffix = m_services.PageSuffix;
        if (!suffix.empty() && suffix[0] == '.')
            suffix.erase(0, 1);
        script += object + ".filetype=" + ScriptLiteral::Quoted(suffix) + ";\r\n";
    }
    return script;
}

// All three callbacks must be set once HighValue is above 0, as calling an empty std::function
// throws.
std::string CQVUIdLookup::LookupTable() const {
    CStringBuilder table;
    table.ChunkSize(20480);
    bool first = true;
    for (int32_t perNo = 1; perNo <= m_people.HighValue; ++perNo) {
        if (!m_people.IsIncluded(perNo))
            continue;
        const int32_t refId = m_people.RefID(perNo);
        if (refId <= 0)
            continue;
        if (!first)
            table.Append(",");
        // Cleared only after both checks, so skipped people leave no stray comma.
        first = false;
        // Reference ID 12 with parameters "3,45" gives "12":[3,45]; a person without a page gives
        // "12":[].
        table.Append("\"" + std::to_string(refId) + "\":[" + m_people.PageParameters(perNo) + "]");
    }
    return table.Text();
}
