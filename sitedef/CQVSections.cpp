/*
 * Works on the tree of nested s elements in the definitions document: copies it into the window's
 * tree, inserts and removes branches, searches by display name, and switches properties on or off
 * by their dependencies. The XML reached through m_docs is the one store, and nothing is cached
 * here. Sections are addressed by name, and the tree view uses that name as its key, so names have
 * to be unique there.
 */
#include "sitedef/CQVSections.h"

#include "platform/base/QVError.h"
#include "sitedef/CQVProperty.h"
#include "sitedef/CQVSiteDocuments.h"

void CQVSections::FillTreeView(ISectionTree& tree) const {
    tree.Clear();
    AddSubSectionsToTreeView(tree, m_docs->Definitions().Root(), "");
}

void CQVSections::AddSubSectionsToTreeView(ISectionTree& tree, XmlNode parent,
                                           const std::string& parentKey) const {
    for (XmlNode s : XmlDoc::Children(parent, "s")) {
        std::string name = XmlDoc::ChildText(s, "n");
        std::string text = XmlDoc::ChildText(s, "dn");
        if (text.empty()) {
            text = name;
        }
        try {
            // Top sections start open except the two named here; a nested one starts closed
            // because its parentKey is not empty.
            bool expanded = parentKey.empty() && name != "Virtual Witnesses" && name != "Strings";
            tree.AddNode(parentKey, name, text, expanded);
            AddSubSectionsToTreeView(tree, s, name);
        } catch (QVError& e) {
            // A number of zero or below ends this level quietly: the siblings still to come are
            // left out, and the caller goes on with its own next section. A positive one is raised
            // again at each level, so its text gathers the path from the inside out, as in "adding
            // section Child adding section Parent".
            if (e.Number() <= 0) {
                return;
            }
            throw QVError(e.Number(), e.Description() + " adding section " + name,
                          "AddSubSectionsToTreeView");
        }
    }
}

CQVSection CQVSections::AddSection(const std::string& parentName, const std::string& name,
                                   int position) {
    XmlNode parent = m_docs->Definitions().Root();
    if (!parentName.empty()) {
        parent = CQVSiteDocuments::FindSection(parent, parentName);
        if (!parent) {
            throw QVError(-1, "Parent node not found (" + parentName + ")",
                          "CQVSections.AddSection");
        }
    }
    XmlNode section;
    auto nodes = XmlDoc::ChildNodes(parent);
    // The position counts the parent's child nodes, n and dn included, not just its sections: with
    // children n, dn, s, position 2 puts the new section before that s, while 3 or -1 appends it.
    if (position >= 0 && static_cast<size_t>(position) < nodes.size()) {
        section = XmlDoc::InsertElementBefore(nodes[static_cast<size_t>(position)], "s");
    } else {
        section = XmlDoc::AppendElement(parent, "s");
    }
    XmlDoc::AppendElement(section, "n", name);
    CQVSection record(*m_docs);
    record.Load(name);
    return record;
}

bool CQVSections::SectionExists(const std::string& name) const {
    return static_cast<bool>(CQVSiteDocuments::FindSection(m_docs->Definitions().Root(), name));
}

// Checks a section before its descendants, and those before its next sibling. A section without dn
// does not match, even though the tree shows its name instead.
XmlNode CQVSections::FindByDisplayName(XmlNode parent, const std::string& displayName) const {
    for (XmlNode s : XmlDoc::Children(parent, "s")) {
        XmlNode dn = XmlDoc::FirstChild(s, "dn");
        if (dn && XmlDoc::Text(dn) == displayName) {
            return s;
        }
        if (XmlNode found = FindByDisplayName(s, displayName)) {
            return found;
        }
    }
    return {};
}

bool CQVSections::SectionExistsByDisplayName(const std::string& displayName) const {
    return static_cast<bool>(FindByDisplayName(m_docs->Definitions().Root(), displayName));
}

void CQVSections::DeleteSection(const std::string& name) {
    XmlDoc::Remove(CQVSiteDocuments::FindSection(m_docs->Definitions().Root(), name));
}

void CQVSections::ApplyDependencies(const std::string& sectionName) const {
    XmlNode section = CQVSiteDocuments::FindSection(m_docs->Definitions().Root(), sectionName);
    if (!section) {
        return;
    }
    for (XmlNode p : XmlDoc::Children(section, "p")) {
        if (XmlDoc::ChildText(p, "depends-on").empty()) {
            continue;
        }
        CQVProperty property(*m_docs);
        property.Load(sectionName, p);
        CQVProperty other(*m_docs);
        bool otherEnabled = false;
        bool holds = false;
        // DependsTest picks the sense: with a DependsValue of 1, a true test needs the other value
        // to be 1 and a false test needs something else. The other property must be enabled as
        // well, so disabling one also disables those that depend on it further down.
        if (other.LoadByName(property.DependsOn)) {
            otherEnabled = other.Enabled();
            bool equal = other.Value == property.DependsValue;
            holds = property.DependsTest ? equal : !equal;
        }
        // A dependency on a property that is not defined leaves the dependent disabled.
        property.SetEnabled(holds && otherEnabled);
    }
}
