#pragma once

#include "sitedef/XmlDoc.h"

#include <filesystem>
#include <string>
#include <string_view>

class IChoiceLists;

// The two documents every open Site Definition File works on: the property definitions
// (pd.xml as loaded and completed) and the values document (root "values") that is the file in
// memory. Both are made anew at each open, so no value of an earlier file survives.
class CQVSiteDocuments {
public:
    static constexpr const char* FatalText = "Fatal Error: Property definitions error";

    // Loads pd.xml and completes its choice lists. Any failure is raised as QVError; the
    // caller treats it as fatal (FatalText).
    void Properties_Load(const std::filesystem::path& pdPath, IChoiceLists& lists);
    // Builds the values document from the definitions' defaults.
    void Values_Create();

    XmlDoc& Definitions() { return m_definitions; }
    const XmlDoc& Definitions() const { return m_definitions; }
    XmlDoc& Values() { return m_values; }
    const XmlDoc& Values() const { return m_values; }

    // The first `s` below root (any depth, document order) whose `n` is the name.
    static XmlNode FindSection(XmlNode root, std::string_view name);
    // The direct `p` child of the section whose `n` is the name.
    static XmlNode FindProperty(XmlNode section, std::string_view name);
    // The `p` for a full name "Section.Property" in a document; none for a malformed name.
    static XmlNode FindPropertyByFullName(const XmlDoc& doc, std::string_view fullName);

    XmlNode FindDefinition(std::string_view fullName) const;
    XmlNode FindValueNode(std::string_view fullName) const;

private:
    void Properties_LoadExtra(IChoiceLists& lists);
    void Properties_LoadIniChoices(IChoiceLists& lists);
    void CopySection(XmlNode target, XmlNode definition);
    void CopyProperty(XmlNode target, XmlNode definition);

    XmlDoc m_definitions;
    XmlDoc m_values;
};
