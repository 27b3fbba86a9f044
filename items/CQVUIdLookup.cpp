#include "items/CQVUIdLookup.h"

#include "foundation/CStringBuilder.h"
#include "foundation/HtmlLinks.h"
#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"

#include <utility>

CQVUIdLookup::CQVUIdLookup(UserItemServices services, People people)
    : CQVUFormItem(std::move(services)), m_people(std::move(people)) {
    if (!m_people.Table)
        m_people.Table = std::make_shared<std::optional<std::string>>();
}

std::string CQVUIdLookup::GetSubPageContent(XmlNode item, CScriptPage& page, const std::string&) {
    std::string content = OpenDivision(item, "idlookup-set", TemplatePath) + "</div>";
    AddLookupScript(item, page);
    return content;
}

void CQVUIdLookup::AddLookupScript(XmlNode item, CScriptPage& page) {
    AddSearchStyleSheet(page);
    page.AddReadyScript(LookupScript(item));
}

std::string CQVUIdLookup::LookupScript(XmlNode item) {
    using modQuorvel::ScriptString;
    const std::string id = XmlDoc::Attr(item, "id");
    // An id that is no script name (the site file may hold anything) is used as a quoted key.
    const std::string object =
        IsIdentifier(id) ? "qv.o" + id : "qv[" + ScriptString("o" + id) + "]";
    std::string script = object + "=new QVIdLookup(" + ScriptString(id) + ");" + object +
                         ".people={" + LookupTable() + "};\r\n";
    if (const std::optional<std::string> fileType = FileType())
        script += object + ".filetype=" + ScriptString(*fileType) + ";\r\n";
    return script;
}

const std::string& CQVUIdLookup::LookupTable() {
    std::optional<std::string>& cached = *m_people.Table;
    if (cached)
        return *cached;
    CStringBuilder table;
    table.ChunkSize(20480);
    bool first = true;
    for (int32_t perNo : m_people.Numbers) {
        if (!m_people.IsIncluded(perNo))
            continue;
        const int32_t refId = m_people.RefID(perNo);
        if (refId <= 0)
            continue;
        if (!first)
            table.Append(",");
        first = false;
        table.Append("\"" + std::to_string(refId) + "\":[" + m_people.PageParameters(perNo) + "]");
    }
    cached = table.Text();
    return *cached;
}

bool CQVUIdLookup::IsIdentifier(std::string_view text) {
    if (text.empty() || (text[0] >= '0' && text[0] <= '9'))
        return false;
    for (char c : text) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_' && c != '$')
            return false;
    }
    return true;
}
