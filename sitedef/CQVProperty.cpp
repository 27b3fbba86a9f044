/*
 * Works between two XML documents, the definitions (what a property is and its default) and the
 * values (what the open site sets), both reached through m_docs. Load copies one definition into
 * the fields and then lays the site's value over the default. The lookups by name read the
 * documents directly and leave the fields alone, so a later SetValue does not show in an already
 * loaded Value. The Add operations go the other way and write new definition elements that Load
 * can read back.
 */
#include "sitedef/CQVProperty.h"

#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/SdfText.h"

void CQVProperty::Load(const std::string& sectionName, XmlNode definition) {
    m_definition = definition;
    Section = sectionName;
    Name = XmlDoc::ChildText(definition, "n");
    PropertyType = XmlDoc::Attr(definition, "t");
    PropertySubType = XmlDoc::Attr(definition, "st");
    Extra = XmlDoc::ChildText(definition, "x");
    DefaultValue = SdfText::CrLf(XmlDoc::ChildText(definition, "v"));
    DependsOn = XmlDoc::ChildText(definition, "depends-on");
    // Text other than "eq", or none, reads as false, which AddDefinition writes as "ne". Without a
    // depends-on the test and its value are ignored.
    DependsTest = !DependsOn.empty() && XmlDoc::ChildText(definition, "depends-test") == "eq";
    DependsValue =
        DependsOn.empty() ? std::string() : XmlDoc::ChildText(definition, "depends-value");
    MacroTypes = XmlDoc::ChildText(definition, "macro");
    IsStyle = XmlDoc::Attr(definition, "style") == "1";
    XmlNode enabled = XmlDoc::FirstChild(definition, "enabled");
    // A missing element means enabled; one that is present must read "1".
    m_enabled = !enabled || XmlDoc::Text(enabled) == "1";

    // The default goes in first, so it stays when the site holds no `v`. A `v` that exists but is
    // empty still replaces it. Comments skip the lookup and keep their default text.
    Value = DefaultValue;
    if (PropertyType != "Comment") {
        XmlNode section = CQVSiteDocuments::FindSection(m_docs->Values().Root(), sectionName);
        XmlNode p = section ? CQVSiteDocuments::FindProperty(section, Name) : XmlNode();
        if (XmlNode v = XmlDoc::FirstChild(p, "v")) {
            Value = SdfText::CrLf(XmlDoc::Text(v));
        }
    }
}

bool CQVProperty::LoadByName(const std::string& fullName) {
    XmlNode definition = FindDefinition(fullName);
    if (!definition) {
        return false;
    }
    // "Database.DSID" gives the section "Database", which Load needs to find the value. The
    // property half is not passed on, since Load takes Name from the definition.
    std::string section;
    std::string property;
    SdfText::SplitAtDot(fullName, section, property);
    Load(section, definition);
    return true;
}

// The flag is written into the shared definition, so GetEnabled sees it too. Before a Load there
// is no element to write to and just this object changes.
void CQVProperty::SetEnabled(bool enabled) {
    m_enabled = enabled;
    if (!m_definition) {
        return;
    }
    XmlNode element = XmlDoc::FirstChild(m_definition, "enabled");
    if (!element) {
        element = XmlDoc::AppendElement(m_definition, "enabled");
    }
    XmlDoc::SetText(element, enabled ? "1" : "0");
}

XmlNode CQVProperty::FindDefinition(const std::string& fullName) const {
    return m_docs->FindDefinition(fullName);
}

XmlNode CQVProperty::FindValueNode(const std::string& fullName) const {
    return m_docs->FindValueNode(fullName);
}

// The site's value comes first, then the definition's default, then empty text. An empty `v` in
// the values counts as found and hides the default.
std::string CQVProperty::GetValue(const std::string& fullName) const {
    if (XmlNode v = XmlDoc::FirstChild(FindValueNode(fullName), "v")) {
        return SdfText::CrLf(XmlDoc::Text(v));
    }
    if (XmlNode v = XmlDoc::FirstChild(FindDefinition(fullName), "v")) {
        return SdfText::CrLf(XmlDoc::Text(v));
    }
    return {};
}

std::string CQVProperty::GetSectionValue(const std::string& sectionName,
                                         const std::string& propertyName) const {
    for (XmlNode s : XmlDoc::Children(m_docs->Values().Root(), "s")) {
        if (XmlDoc::ChildText(s, "n") == sectionName) {
            if (XmlNode v =
                    XmlDoc::FirstChild(CQVSiteDocuments::FindProperty(s, propertyName), "v")) {
                return SdfText::CrLf(XmlDoc::Text(v));
            }
            // The first section of that name decides; without a value there, the search goes on to
            // the default.
            break;
        }
    }
    // Definitions lie one level deeper than values: the root holds groups, and the groups hold the
    // sections.
    for (XmlNode group : XmlDoc::Children(m_docs->Definitions().Root(), "s")) {
        for (XmlNode s : XmlDoc::Children(group, "s")) {
            if (XmlDoc::ChildText(s, "n") == sectionName) {
                XmlNode p = CQVSiteDocuments::FindProperty(s, propertyName);
                return p ? SdfText::CrLf(XmlDoc::ChildText(p, "v")) : std::string();
            }
        }
    }
    return {};
}

// Changes existing properties but does not create them: a name without a value node is silently
// ignored, while a missing `v` is added.
void CQVProperty::SetValue(const std::string& fullName, const std::string& value) {
    XmlNode p = FindValueNode(fullName);
    if (!p) {
        return;
    }
    XmlNode v = XmlDoc::FirstChild(p, "v");
    if (!v) {
        v = XmlDoc::AppendElement(p, "v");
    }
    XmlDoc::SetText(v, value);
}

bool CQVProperty::GetEnabled(const std::string& fullName) const {
    XmlNode enabled = XmlDoc::FirstChild(FindDefinition(fullName), "enabled");
    // A missing definition or a missing element counts as enabled.
    return !(enabled && XmlDoc::Text(enabled) == "0");
}

// Empty optional parts are left out, which Load reads back as empty text or false.
void CQVProperty::AddDefinition(XmlNode section, const CQVProperty& property) const {
    XmlNode p = XmlDoc::AppendElement(section, "p");
    XmlDoc::AppendElement(p, "n", property.Name);
    XmlDoc::SetAttr(p, "t", property.PropertyType);
    if (!property.PropertySubType.empty()) {
        XmlDoc::SetAttr(p, "st", property.PropertySubType);
    }
    XmlDoc::AppendElement(p, "v", property.DefaultValue);
    if (!property.Extra.empty()) {
        XmlDoc::AppendElement(p, "x", property.Extra);
    }
    // The style mark comes from this object, not from the argument. AddTyped passes a fresh
    // property whose own IsStyle is false, so set it here before calling the Add operations.
    if (IsStyle) {
        XmlDoc::SetAttr(p, "style", "1");
    }
    if (!property.DependsOn.empty()) {
        XmlDoc::AppendElement(p, "depends-on", property.DependsOn);
        XmlDoc::AppendElement(p, "depends-test", property.DependsTest ? "eq" : "ne");
        XmlDoc::AppendElement(p, "depends-value", property.DependsValue);
    }
    if (!property.MacroTypes.empty()) {
        XmlDoc::AppendElement(p, "macro", property.MacroTypes);
    }
}

void CQVProperty::AddTyped(XmlNode section, const std::string& type, const std::string& name,
                           const std::string& defaultValue, const std::string& extra) const {
    // A temporary property carries the values, so the definition loaded in this object is not
    // disturbed.
    CQVProperty property(*m_docs);
    property.PropertyType = type;
    property.Name = name;
    property.DefaultValue = defaultValue;
    property.Extra = extra;
    AddDefinition(section, property);
}

void CQVProperty::AddNumber(XmlNode section, const std::string& name,
                            const std::string& defaultValue) const {
    AddTyped(section, "Number", name, defaultValue, {});
}

void CQVProperty::AddCombo(XmlNode section, const std::string& name,
                           const std::string& defaultValue, const std::string& choices) const {
    // The choices are stored in the `x` element, which Load returns as Extra.
    AddTyped(section, "Combo", name, defaultValue, choices);
}

void CQVProperty::AddCheckbox(XmlNode section, const std::string& name,
                              const std::string& defaultValue) const {
    AddTyped(section, "Checkbox", name, defaultValue, {});
}

void CQVProperty::AddText(XmlNode section, const std::string& name,
                          const std::string& defaultValue) const {
    AddTyped(section, "Text", name, defaultValue, {});
}

void CQVProperty::AddComment(XmlNode section, const std::string& name,
                             const std::string& text) const {
    // The text is stored as the default, which is where Load takes a comment's Value from.
    AddTyped(section, "Comment", name, text, {});
}
