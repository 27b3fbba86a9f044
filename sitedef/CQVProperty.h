#pragma once

#include "sitedef/XmlDoc.h"

#include <string>

class CQVSiteDocuments;

// One property definition together with its current value; also the writer of new definitions
// (the style sheets add their style properties through the Add operations).
class CQVProperty {
public:
    explicit CQVProperty(CQVSiteDocuments& documents) : m_docs(&documents) {}

    std::string Section;
    std::string Name;
    std::string PropertyType;
    std::string PropertySubType;
    std::string Extra;
    std::string Value;
    std::string DefaultValue;
    std::string DependsOn;
    bool DependsTest = false;
    std::string DependsValue;
    std::string MacroTypes;
    bool IsStyle = false;

    // Fills every field from the definition element `p` of the named section.
    void Load(const std::string& sectionName, XmlNode definition);
    // Finds the definition by full name and loads it; false (nothing loaded) when there is none.
    bool LoadByName(const std::string& fullName);

    bool Enabled() const { return m_enabled; }
    // Sets the flag and stores it in the loaded definition's `enabled` element.
    void SetEnabled(bool enabled);

    XmlNode FindDefinition(const std::string& fullName) const;
    XmlNode FindValueNode(const std::string& fullName) const;
    std::string GetValue(const std::string& fullName) const;
    std::string GetSectionValue(const std::string& sectionName,
                                const std::string& propertyName) const;
    void SetValue(const std::string& fullName, const std::string& value);
    bool GetEnabled(const std::string& fullName) const;

    void AddDefinition(XmlNode section, const CQVProperty& property) const;
    void AddNumber(XmlNode section, const std::string& name, const std::string& defaultValue) const;
    void AddCombo(XmlNode section, const std::string& name, const std::string& defaultValue,
                  const std::string& choices) const;
    void AddCheckbox(XmlNode section, const std::string& name,
                     const std::string& defaultValue) const;
    void AddText(XmlNode section, const std::string& name, const std::string& defaultValue) const;
    void AddComment(XmlNode section, const std::string& name, const std::string& text) const;

private:
    void AddTyped(XmlNode section, const std::string& type, const std::string& name,
                  const std::string& defaultValue, const std::string& extra) const;

    CQVSiteDocuments* m_docs;
    bool m_enabled = true;
    XmlNode m_definition;
};
