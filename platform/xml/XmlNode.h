#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;
namespace XmlDetail {
struct DocumentState;
}

// Errors of the document model (a bad name, a second root, a bad XPath): 0x80004005.
inline constexpr int32_t XmlDomError = static_cast<int32_t>(0x80004005u);

// A node of an XmlDocument, or the document itself. A handle: it does not own the node and
// is valid while the node stays in its document and the document lives.
class XmlNode {
public:
    // Node types as the DOM numbers them.
    enum Type : int {
        ElementNode = 1,
        AttributeNode = 2,
        TextNode = 3,
        CDataNode = 4,
        ProcessingInstructionNode = 7,
        CommentNode = 8,
        DocumentNode = 9,
        FragmentNode = 11,
    };

    XmlNode() = default;
    explicit XmlNode(_xmlNode* node, XmlDetail::DocumentState* state = nullptr)
        : m_node(node), m_state(state) {}

    explicit operator bool() const { return m_node != nullptr; }
    bool operator==(const XmlNode& other) const { return m_node == other.m_node; }

    int NodeType() const;
    std::string Name() const;
    // The text of the node and everything below it (an attribute's value).
    std::string Text() const;
    // Replaces the node's content with one text node (the text is kept as is; it is escaped
    // when the document is saved).
    void SetText(std::string_view text);

    std::optional<std::string> Attribute(std::string_view name) const;
    // Whether the element has the attribute with exactly this value, read without a copy.
    bool AttributeIs(std::string_view name, std::string_view value) const;
    // Sets the attribute, adding it when the element has none of that name.
    void SetAttribute(std::string_view name, std::string_view value);

    XmlNode Parent() const;
    std::vector<XmlNode> Children() const;
    // The first child element with the name (any element when name is empty), found without
    // copying the child list: site-file lookups run for every page.
    XmlNode FirstChildElement(std::string_view name = {}) const;
    // The next sibling element with the name (any element when name is empty).
    XmlNode NextSiblingElement(std::string_view name = {}) const;
    std::size_t ChildCount() const;
    // Plain walks over every kind of node, for code that reads a whole tree once.
    XmlNode FirstChild() const;
    XmlNode NextSibling() const;
    // An element of this name (without a namespace prefix); no copy of the name is made.
    bool IsElement(std::string_view name) const;

    // Creates an element in this node's document, gives it text when text is not empty, and
    // inserts it before `before` (a child of this node), or appends it when `before` is null.
    // On the document node this adds the root element; a second root is refused.
    XmlNode AddElement(std::string_view name, std::string_view text, XmlNode before);
    XmlNode AddElement(std::string_view name, std::string_view text = {});
    // Removes a child of this node from the document and frees it (and its handles).
    void RemoveChild(XmlNode child);
    // Appends a deep copy of node (from any document) as this element's last child.
    XmlNode AppendCopy(XmlNode node);

    // XPath 1.0 from this node. An expression that does not compile raises XmlDomError.
    std::vector<XmlNode> SelectNodes(std::string_view xpath) const;
    XmlNode SelectSingleNode(std::string_view xpath) const;

    _xmlNode* Raw() const { return m_node; }

private:
    // Forgets what the document's remembered lookups found: every change comes through here.
    void NoteChange() const;

    _xmlNode* m_node = nullptr;
    XmlDetail::DocumentState* m_state = nullptr; // compiled XPath cache of the document
};
