#pragma once

#include "sitedef/XmlDoc.h"

#include <string>

class CQVSiteDocuments;

// One section record of the property definitions: name, display name, label alignment and
// style flag, read from and written back to the definitions document.
class CQVSection {
public:
    explicit CQVSection(CQVSiteDocuments& documents) : m_docs(&documents) {}

    void LoadFromNode(XmlNode section);
    // Loads the first section of that name; false when there is none.
    bool Load(const std::string& name);
    // Writes the record to the first section named as the record (not to the stored node).
    void Save();

    const std::string& Name() const { return m_name; }
    // Also sets the display name to the same text.
    void SetName(const std::string& name);
    void SetDisplayName(const std::string& text) { m_displayName = text; }
    const std::string& Align() const { return m_align; }
    bool IsStyle() const { return m_isStyle; }
    void SetIsStyle(bool isStyle) { m_isStyle = isStyle; }
    XmlNode Node() const { return m_node; }

private:
    CQVSiteDocuments* m_docs;
    std::string m_name;
    std::string m_displayName;
    std::string m_align = "right";
    bool m_isStyle = false;
    XmlNode m_node;
};
