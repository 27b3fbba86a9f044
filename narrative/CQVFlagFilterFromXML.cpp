#include "narrative/CQVFlagFilterFromXML.h"

#include "foundation/XML_Utilities.h"
#include "narrative/FlagLabels.h"
#include "platform/base/QVError.h"
#include "platform/xml/XmlNode.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGPersonLoader.h"

namespace {

// A readable name of the item for messages: its property, then the item's title.
std::string DescribeItem(XmlNode item) {
    std::string text;
    for (XmlNode node = item.Parent(); node; node = node.Parent())
        if (node.NodeType() == XmlNode::ElementNode && node.Name() == "p") {
            text = XML_Utilities::XML_GetText(node, "n", "");
            break;
        }
    const std::string title = XML_Utilities::XML_GetText(item, "title", "");
    return text + (title.empty() ? " property " : " entry " + title);
}

} // namespace

bool CQVFlagFilterFromXML::GetFlagFilter(XmlNode item, CTMGPersonLoader& persons) {
    m_acceptAll = false;
    m_persons = nullptr;
    const std::string label = XML_Utilities::XML_GetText(item, "flag-label", "");
    if (label.empty())
        return false;
    const std::string fieldName = FlagLabels::Flag_ConvertLabelToField(*m_db, label, true);
    m_field = m_db->GetFieldIfExists(persons.TableAlias() + fieldName);
    if (!m_field.IsValid())
        throw QVError(-210, "Invalid Flag Label '" + label + "' in " + DescribeItem(item),
                      "CQVFlagFilterFromXML.GetFlagFilter");
    m_persons = &persons;
    // The loader keeps the values of the project's flags with each person it loads; reading
    // them there keeps the test on the loaded person even after the loader's cursor moved.
    m_flagIndex = persons.FlagIndex(fieldName);
    const std::string include = XML_Utilities::XML_GetText(item, "flag-include", "");
    if (include == "2") {
        m_acceptAll = true;
    } else {
        m_filter.SetFilter(fieldName, include == "1",
                           XML_Utilities::XML_GetText(item, "flag-values", ""));
    }
    return true;
}

std::string CQVFlagFilterFromXML::CurrentFlagText() const {
    if (!m_persons)
        return {};
    if (m_flagIndex >= 0)
        return m_persons->FlagValue(m_flagIndex);
    return m_field.Text();
}

bool CQVFlagFilterFromXML::TestCurrentPerson() {
    return TestValue(CurrentFlagText());
}

bool CQVFlagFilterFromXML::TestValue(std::string_view value) {
    m_flagValue = value;
    return m_acceptAll || m_filter.Test(m_flagValue);
}
