#pragma once

#include "sitedef/CQVSection.h"

#include <string>

class CQVSiteDocuments;

// The section tree of the property editor, as the window shows it. AddNode raises a QVError
// with a positive number when the key is already in the tree.
class ISectionTree {
public:
    virtual ~ISectionTree() = default;
    virtual void Clear() = 0;
    // parentKey "" adds a top node.
    virtual void AddNode(const std::string& parentKey, const std::string& key,
                         const std::string& text, bool expanded) = 0;
};

// Fills the section tree and adds, finds and removes sections of the definitions document;
// also applies the dependency rules that enable and disable the properties of a section.
class CQVSections {
public:
    explicit CQVSections(CQVSiteDocuments& documents) : m_docs(&documents) {}

    void FillTreeView(ISectionTree& tree) const;
    void AddSubSectionsToTreeView(ISectionTree& tree, XmlNode parent,
                                  const std::string& parentKey) const;
    // position -1 appends; otherwise the new section goes before the parent's child node at
    // that 0-based position, or at the end when there is none.
    CQVSection AddSection(const std::string& parentName, const std::string& name, int position);
    bool SectionExists(const std::string& name) const;
    bool SectionExistsByDisplayName(const std::string& displayName) const;
    void DeleteSection(const std::string& name);

    // Recomputes the enabled flag of every dependent property of the section, in document
    // order, so a chain inside one section settles in one pass.
    void ApplyDependencies(const std::string& sectionName) const;

private:
    XmlNode FindByDisplayName(XmlNode parent, const std::string& displayName) const;
    CQVSiteDocuments* m_docs;
};
