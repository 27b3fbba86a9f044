/*
 * Moves one section between its XML element and a plain record. Loading fills in defaults for
 * missing parts, and saving looks the section up again by its current name in the shared
 * definitions document, so a changed record has no effect there until Save runs.
 */
#include "sitedef/CQVSection.h"

#include "sitedef/CQVSiteDocuments.h"

void CQVSection::LoadFromNode(XmlNode section) {
    m_node = section;
    m_name = XmlDoc::ChildText(section, "n");
    m_displayName = XmlDoc::ChildText(section, "dn");
    if (m_displayName.empty()) {
        m_displayName = m_name;
    }
    m_align = XmlDoc::ChildText(section, "align");
    if (m_align.empty()) {
        m_align = "right";
    }
    m_isStyle = XmlDoc::Attr(section, "isstyle", "0") == "1";
}

// A miss returns before LoadFromNode, so the record keeps what it held.
bool CQVSection::Load(const std::string& name) {
    XmlNode section = CQVSiteDocuments::FindSection(m_docs->Definitions().Root(), name);
    if (!section) {
        return false;
    }
    LoadFromNode(section);
    return true;
}

void CQVSection::SetName(const std::string& name) {
    m_name = name;
    m_displayName = name;
}

void CQVSection::Save() {
    XmlNode section = CQVSiteDocuments::FindSection(m_docs->Definitions().Root(), m_name);
    if (!section) {
        return;
    }
    // A display name equal to the name is not written, since LoadFromNode falls back to the name
    // when dn is empty.
    if (!m_displayName.empty() && m_displayName != m_name) {
        XmlNode dn = XmlDoc::FirstChild(section, "dn");
        if (!dn) {
            dn = XmlDoc::AppendElement(section, "dn");
        }
        XmlDoc::SetText(dn, m_displayName);
    }
    XmlNode align = XmlDoc::FirstChild(section, "align");
    if (!align) {
        align = XmlDoc::AppendElement(section, "align");
    }
    XmlDoc::SetText(align, m_align);
    XmlDoc::SetAttr(section, "isstyle", m_isStyle ? "1" : "0");
}
