#pragma once

#include "platform/xml/XmlDocument.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A document held in plain memory: elements with their attributes, text and CDATA sections,
// built node by node by the program itself. It is made and read back at a small part of the
// cost of printing a document and parsing it again, and becomes a libxml2 document only when a
// transformation needs one. Names are taken as given (no namespaces).
class XmlTree {
public:
    enum class Kind : uint8_t { Element, Text, CData };
    static constexpr uint32_t None = UINT32_MAX;

    // A node of a tree, read with the calls of XmlNode; valid while the tree is unchanged.
    class Node {
    public:
        Node() = default;
        Node(const XmlTree* tree, uint32_t index) : m_tree(tree), m_index(index) {}

        explicit operator bool() const { return m_tree != nullptr && m_index != None; }
        bool operator==(const Node& other) const = default;

        // XmlNode's numbers: 1 element, 3 text, 4 CDATA section.
        int NodeType() const;
        std::string Name() const;
        std::string_view NameView() const;
        bool IsElement(std::string_view name) const;
        // The text of the node and of everything below it.
        std::string Text() const;
        std::optional<std::string> Attribute(std::string_view name) const;
        bool AttributeIs(std::string_view name, std::string_view value) const;

        Node Parent() const;
        Node FirstChild() const;
        Node NextSibling() const;
        // The first child (next sibling) element with the name; any element when it is empty.
        Node FirstChildElement(std::string_view name = {}) const;
        Node NextSiblingElement(std::string_view name = {}) const;

    private:
        void AppendText(std::string& text) const;

        const XmlTree* m_tree = nullptr;
        uint32_t m_index = None;
    };

    XmlTree();

    // Adds an element as the last child of parent (None: the document element, at most one).
    uint32_t AddElement(uint32_t parent, std::string_view name);
    void AddAttribute(uint32_t element, std::string_view name, std::string_view value);
    // Adds text as the last child of parent; text after text of the same kind joins it, as a
    // parser joins the pieces of one run of text.
    void AddText(uint32_t parent, Kind kind, std::string_view text);
    void Clear();

    Node Root() const { return Node(this, m_root); }
    bool Empty() const { return m_root == None; }
    // The tree as a libxml2 document, for a transformation.
    XmlDocument ToDocument() const;

private:
    struct Item {
        Kind kind = Kind::Element;
        uint32_t parent = None;
        uint32_t firstChild = None;
        uint32_t lastChild = None;
        uint32_t next = None;
        // The name of an element, the content of text: in m_chars.
        uint32_t text = 0;
        uint32_t textSize = 0;
        uint32_t firstAttribute = None;
        uint32_t lastAttribute = None;
    };
    struct Attr {
        uint32_t name = 0, nameSize = 0;
        uint32_t value = 0, valueSize = 0;
        uint32_t next = None;
    };

    uint32_t Store(std::string_view text);
    std::string_view Chars(uint32_t at, uint32_t size) const {
        return std::string_view(m_chars).substr(at, size);
    }
    uint32_t Append(uint32_t parent, Item item);

    std::vector<Item> m_items;
    std::vector<Attr> m_attributes;
    std::string m_chars;
    uint32_t m_root = None;
};
