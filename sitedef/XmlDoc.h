#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

// A node of an XmlDoc. Non-owning: valid while its document lives and the node is not removed.
using XmlNode = _xmlNode*;

// An XML document of the site-definition code: parse, XPath selection, editing and saving.
// Parsing never loads a DTD, substitutes external entities or touches the network, and keeps
// white space as written.
class XmlDoc {
public:
    XmlDoc();
    XmlDoc(XmlDoc&&) noexcept;
    XmlDoc& operator=(XmlDoc&&) noexcept;
    ~XmlDoc();

    // Failures raise QVError -1 whose source is `source` and whose description holds the
    // parser's reason, the line and, for files, the path.
    static XmlDoc FromFile(const std::filesystem::path& path, const std::string& source);
    static XmlDoc FromString(std::string_view text, const std::string& source);
    static XmlDoc WithRoot(const std::string& rootName);

    XmlDoc Clone() const;
    bool IsEmpty() const { return m_doc == nullptr; }
    XmlNode Root() const;

    // XPath 1.0 over this document; the nodes in document order. A bad expression raises
    // QVError -1.
    std::vector<XmlNode> Select(XmlNode context, const std::string& xpath) const;
    XmlNode SelectFirst(XmlNode context, const std::string& xpath) const;

    // The document as text, with an XML declaration and no indentation added.
    std::string ToString() const;
    // Writes the document to a temporary file beside `path` and renames it over `path`, so a
    // failed write never leaves a half-written file in its place. Failures raise QVError -1.
    void SaveAtomic(const std::filesystem::path& path) const;

    // Node helpers.
    static std::string Name(XmlNode node);
    // All text below the node, as written (line breaks as parsed).
    static std::string Text(XmlNode node);
    static void SetText(XmlNode node, std::string_view text);
    // The markup of the node's children, exactly as it would be written.
    static std::string InnerXml(XmlNode node);
    static std::string OuterXml(XmlNode node);
    static XmlNode FirstChild(XmlNode parent, std::string_view name);
    static std::vector<XmlNode> Children(XmlNode parent, std::string_view name = {});
    // All child nodes (elements, text, comments), for positional inserts.
    static std::vector<XmlNode> ChildNodes(XmlNode parent);
    static std::string ChildText(XmlNode parent, std::string_view name,
                                 const std::string& fallback = {});
    static bool HasAttr(XmlNode node, const std::string& name);
    static std::string Attr(XmlNode node, const std::string& name,
                            const std::string& fallback = {});
    static void SetAttr(XmlNode node, const std::string& name, const std::string& value);
    static XmlNode Parent(XmlNode node);
    static XmlNode NextSibling(XmlNode node);

    // New element appended to (or inserted into) `parent`, with the text when it is not empty.
    static XmlNode AppendElement(XmlNode parent, const std::string& name,
                                 std::string_view text = {});
    static XmlNode InsertElementBefore(XmlNode reference, const std::string& name,
                                       std::string_view text = {});
    // Unlinks and frees the node with everything below it.
    static void Remove(XmlNode node);
    // Deep copy of `node` (from any document) appended to `parent`; returns the copy.
    static XmlNode AppendCopy(XmlNode parent, XmlNode node);
    static XmlNode InsertCopyBefore(XmlNode reference, XmlNode node);

private:
    explicit XmlDoc(_xmlDoc* doc);
    _xmlDoc* m_doc = nullptr;
};
