/*
 * Prepares the definitions document, derives the values document from it and answers lookups in
 * either. Properties_Load reads the definitions and completes them with choice texts and generated
 * checkboxes from IChoiceLists. Values_Create has to come after it, because it copies the names
 * and defaults found at that moment, those checkboxes included. Lookups match s and p elements by
 * the text of their n child and return an empty node on a miss.
 */
#include "sitedef/CQVSiteDocuments.h"

#include "platform/base/QVError.h"
#include "sitedef/IChoiceLists.h"
#include "sitedef/SdfText.h"

#include <array>

namespace {

constexpr size_t MaxIniChoices = 64;

XmlNode FindSectionIn(XmlNode parent, std::string_view name) {
    // Looked up for every value a page asks for, so the sections are walked in place.
    for (XmlNode s = parent.FirstChildElement("s"); s; s = s.NextSiblingElement("s")) {
        if (XmlDoc::ChildText(s, "n") == name) {
            return s;
        }
        // Descendants are searched before the next sibling, so a nested section wins over a later
        // one of the same name at a higher level.
        if (XmlNode found = FindSectionIn(s, name)) {
            return found;
        }
    }
    return {};
}

// Appends matches in document order and looks below a match too. Callers gather the nodes first
// and change the document afterwards, so the walk does not run over elements while they are being
// added.
void CollectX(XmlNode node, std::vector<XmlNode>& out, std::string_view name) {
    for (XmlNode child : XmlDoc::Children(node)) {
        if (XmlDoc::Name(child) == name) {
            out.push_back(child);
        }
        CollectX(child, out, name);
    }
}

std::string ExtraList(IChoiceLists& lists, const std::string& src) {
    static const std::array<const char*, 9> fileFolders = {
        "Menus",           "Scripts\\Common", "Scripts\\Compiler", "Scripts\\Content",
        "Scripts\\Footer", "Scripts\\Head",   "Scripts\\Header",   "Scripts\\Menu",
        "Scripts\\Formats"};
    // The text has the form protocol:name and is split at the first colon: files:Menus gives files
    // and Menus. Without a colon the whole text is the protocol and the name stays empty.
    size_t colon = src.find(':');
    std::string protocol = colon == std::string::npos ? src : src.substr(0, colon);
    std::string name = colon == std::string::npos ? std::string() : src.substr(colon + 1);
    if (protocol == "ini") {
        std::string list = lists.IniList(name);
        // These three lists may be empty; for another ini name an empty list counts as unknown and
        // stops the load.
        if (list.empty() && name != "DateFormat" && name != "CharacterSet" && name != "Language") {
            throw QVError(-1, "Unknown extra node 'ini:' value " + name, "Properties_LoadExtra");
        }
        return list;
    }
    if (protocol == "files") {
        // The name must equal a listed folder exactly, letter case included. An empty answer for a
        // listed folder is accepted, unlike an empty ini list.
        for (const char* folder : fileFolders) {
            if (name == folder) {
                return lists.FileList(name);
            }
        }
        if (name == "Sorts") {
            return lists.FileList(name);
        }
        throw QVError(-1, "Unknown extra node 'files:' value " + name, "Properties_LoadExtra");
    }
    if (protocol == "folders") {
        if (name == "Themes" || name == "Layouts") {
            return lists.FolderList(name);
        }
        throw QVError(-1, "Unknown extra node 'folders:' value " + name, "Properties_LoadExtra");
    }
    throw QVError(-1, "Unknown extra node src= protocol " + protocol, "Properties_LoadExtra");
}

} // namespace

void CQVSiteDocuments::Properties_Load(const std::filesystem::path& pdPath, IChoiceLists& lists) {
    // Emptied first, so that a failing FromFile leaves no definitions of an earlier load behind.
    m_definitions = XmlDoc();
    m_definitions = XmlDoc::FromFile(pdPath, "Properties_Load");
    Properties_LoadExtra(lists);
    Properties_LoadIniChoices(lists);
}

void CQVSiteDocuments::Properties_LoadExtra(IChoiceLists& lists) {
    std::vector<XmlNode> extras;
    CollectX(m_definitions.Root(), extras, "x");
    for (XmlNode x : extras) {
        if (!XmlDoc::HasAttr(x, "src")) {
            continue;
        }
        std::string src = XmlDoc::Attr(x, "src");
        if (src.empty()) {
            continue;
        }
        std::string list = ExtraList(lists, src);
        if (list.empty()) {
            continue;
        }
        std::string old = XmlDoc::Text(x);
        // Choices already written in the definitions stay in front: A||B with the list C||D
        // becomes A||B||C||D.
        XmlDoc::SetText(x, old.empty() ? list : old + "||" + list);
    }
}

void CQVSiteDocuments::Properties_LoadIniChoices(IChoiceLists& lists) {
    std::vector<XmlNode> elements;
    CollectX(m_definitions.Root(), elements, "ini-choices");
    for (XmlNode element : elements) {
        auto choices = SdfText::SplitList(lists.IniList(XmlDoc::Attr(element, "src")));
        if (choices.size() > MaxIniChoices) {
            choices.resize(MaxIniChoices);
        }
        XmlNode parent = XmlDoc::Parent(element);
        for (const std::string& choice : choices) {
            // The checkboxes go to the end of the parent, not to the place of the ini-choices
            // element, and start with the value 0. As p elements with n and v they have the shape
            // that CopyProperty copies.
            XmlNode p = XmlDoc::AppendElement(parent, "p");
            XmlDoc::SetAttr(p, "t", "Checkbox");
            XmlDoc::AppendElement(p, "n", choice);
            XmlDoc::AppendElement(p, "v", "0");
        }
    }
}

void CQVSiteDocuments::Values_Create() {
    m_values = XmlDoc::WithRoot("values");
    XmlNode values = m_values.Root();
    if (m_definitions.IsEmpty()) {
        return;
    }
    // The top level of the definitions is left out: a section S inside group G becomes a direct
    // child of values, and properties placed directly in G are not copied. Nesting below S is
    // kept.
    for (XmlNode group : XmlDoc::Children(m_definitions.Root(), "s")) {
        for (XmlNode section : XmlDoc::Children(group, "s")) {
            CopySection(values, section);
        }
    }
}

// Keeps just n, v, p and nested s, in their order; display names, alignment and attributes stay in
// the definitions. A Comment property is skipped together with its children.
void CQVSiteDocuments::CopySection(XmlNode target, XmlNode definition) {
    XmlNode s = XmlDoc::AppendElement(target, "s");
    for (XmlNode child : XmlDoc::Children(definition)) {
        std::string name = XmlDoc::Name(child);
        if (name == "n" || name == "v") {
            XmlDoc::AppendElement(s, name, XmlDoc::Text(child));
        } else if (name == "p") {
            if (XmlDoc::Attr(child, "t") != "Comment") {
                CopyProperty(s, child);
            }
        } else if (name == "s") {
            CopySection(s, child);
        }
    }
}

// Nested properties are copied at their own depth. FindProperty looks at direct children of a
// section, so a p inside another p is not reached by a full name.
void CQVSiteDocuments::CopyProperty(XmlNode target, XmlNode definition) {
    XmlNode p = XmlDoc::AppendElement(target, "p");
    for (XmlNode child : XmlDoc::Children(definition)) {
        std::string name = XmlDoc::Name(child);
        if (name == "n" || name == "v") {
            XmlDoc::AppendElement(p, name, XmlDoc::Text(child));
        } else if (name == "p" && XmlDoc::Attr(child, "t") != "Comment") {
            CopyProperty(p, child);
        }
    }
}

XmlNode CQVSiteDocuments::FindSection(XmlNode root, std::string_view name) {
    return root ? FindSectionIn(root, name) : XmlNode();
}

XmlNode CQVSiteDocuments::FindProperty(XmlNode section, std::string_view name) {
    for (XmlNode p = section.FirstChildElement("p"); p; p = p.NextSiblingElement("p")) {
        if (XmlDoc::ChildText(p, "n") == name) {
            return p;
        }
    }
    return {};
}

XmlNode CQVSiteDocuments::FindPropertyByFullName(const XmlDoc& doc, std::string_view fullName) {
    if (doc.IsEmpty()) {
        return {};
    }
    // Asked for every value a page or style sheet reads; the walk (and a malformed name's
    // miss) is remembered until the document changes.
    return doc.Document().Remembered(fullName, [&] {
        std::string section;
        std::string property;
        // The split is at the first full stop: A.B.C means property B.C in section A. FindSection
        // searches at any depth, so the group level that the values document lacks makes no
        // difference to a full name.
        if (!SdfText::SplitAtDot(fullName, section, property)) {
            return XmlNode();
        }
        return FindProperty(FindSection(doc.Root(), section), property);
    });
}

XmlNode CQVSiteDocuments::FindDefinition(std::string_view fullName) const {
    return FindPropertyByFullName(m_definitions, fullName);
}

XmlNode CQVSiteDocuments::FindValueNode(std::string_view fullName) const {
    return FindPropertyByFullName(m_values, fullName);
}
