#pragma once

#include "platform/xml/XmlDocument.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The site-definition code's view of an XML document (platform/xml): loading with the
// program's error texts, path selection from the document or a node, and the node edits the
// Site Definition document makes (child lookup by name, copies of nodes between documents,
// markup of a node's content).
class XmlDoc {
public:
    XmlDoc() = default;

    // Failures raise QVError -1 whose source is `source` and whose description holds the
    // parser's reason, the line and, for files, the path.
    static XmlDoc FromFile(const std::filesystem::path& path, const std::string& source);
    static XmlDoc FromString(std::string_view text, const std::string& source);
    static XmlDoc WithRoot(const std::string& rootName);

    XmlDoc Clone() const;
    bool IsEmpty() const { return !m_document.Root(); }
    XmlNode Root() const { return m_document.Root(); }
    XmlDocument& Document() { return m_document; }
    const XmlDocument& Document() const { return m_document; }

    // XPath 1.0 from the node, or from the document when the node is null.
    std::vector<XmlNode> Select(XmlNode context, const std::string& xpath) const;
    XmlNode SelectFirst(XmlNode context, const std::string& xpath) const;

    std::string ToString() const { return m_document.ToText(); }
    // Replaces the file in one step (a temporary file renamed over it). Failures raise
    // QVError -1.
    void SaveAtomic(const std::filesystem::path& path) const;

    // Node helpers.
    static std::string Name(XmlNode node) { return node ? node.Name() : std::string(); }
    static std::string Text(XmlNode node) { return node ? node.Text() : std::string(); }
    static void SetText(XmlNode node, std::string_view text);
    // The markup of the node's children, exactly as it would be written.
    static std::string InnerXml(XmlNode node);
    static std::string OuterXml(XmlNode node);
    // Whether the node's markup holds page script ("<%"), in its text or escaped in an
    // attribute: such a text runs code of the site author's when its page is written.
    static bool HoldsPageScript(XmlNode node);
    static XmlNode FirstChild(XmlNode parent, std::string_view name);
    // Child elements (of that name when one is given).
    static std::vector<XmlNode> Children(XmlNode parent, std::string_view name = {});
    // All child nodes (elements, text, comments), for positional inserts.
    static std::vector<XmlNode> ChildNodes(XmlNode parent);
    static std::string ChildText(XmlNode parent, std::string_view name,
                                 const std::string& fallback = {});
    static bool HasAttr(XmlNode node, const std::string& name);
    static std::string Attr(XmlNode node, const std::string& name,
                            const std::string& fallback = {});
    static void SetAttr(XmlNode node, const std::string& name, const std::string& value);
    static XmlNode Parent(XmlNode node) { return node ? node.Parent() : XmlNode(); }
    static XmlNode NextSibling(XmlNode node);

    static XmlNode AppendElement(XmlNode parent, const std::string& name,
                                 std::string_view text = {});
    static XmlNode InsertElementBefore(XmlNode reference, const std::string& name,
                                       std::string_view text = {});
    // Removes the node with everything below it.
    static void Remove(XmlNode node);
    // Deep copy of `node` (from any document) appended to `parent`; returns the copy.
    static XmlNode AppendCopy(XmlNode parent, XmlNode node);

private:
    explicit XmlDoc(XmlDocument document) : m_document(std::move(document)) {}
    XmlDocument m_document;
};
