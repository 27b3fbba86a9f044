#include "platform/xml/XmlTree.h"

#include "platform/base/QVError.h"

#include <libxml/tree.h>

namespace {

const xmlChar* XmlChars(const std::string& text) {
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

} // namespace

XmlTree::XmlTree() = default;

// Returns the offset where the text starts: with 4 characters stored, Store("id") returns 4 and
// leaves 6. Nothing separates or terminates the pieces, so the caller must keep the size beside
// the offset.
uint32_t XmlTree::Store(std::string_view text) {
    const auto at = static_cast<uint32_t>(m_chars.size());
    m_chars.append(text);
    return at;
}

uint32_t XmlTree::Append(uint32_t parent, Item item) {
    const auto index = static_cast<uint32_t>(m_items.size());
    item.parent = parent;
    if (parent != None) {
        // The links are set before push_back, which may move the items and invalidate owner. With
        // item 1 as the only child of item 0, appending item 2 sets items[1].next and
        // items[0].lastChild to 2, while firstChild stays 1.
        Item& owner = m_items[parent];
        if (owner.lastChild == None)
            owner.firstChild = index;
        else
            m_items[owner.lastChild].next = index;
        owner.lastChild = index;
    }
    m_items.push_back(item);
    return index;
}

uint32_t XmlTree::AddElement(uint32_t parent, std::string_view name) {
    // A parent other than None must be an index this tree has returned since its last Clear.
    if (parent == None && m_root != None)
        throw QVError(XmlDomError, "A document has one root element", "XmlTree.AddElement");
    Item item;
    item.kind = Kind::Element;
    item.textSize = static_cast<uint32_t>(name.size());
    item.text = Store(name);
    const uint32_t index = Append(parent, item);
    if (parent == None)
        m_root = index;
    return index;
}

void XmlTree::AddAttribute(uint32_t element, std::string_view name, std::string_view value) {
    Attr attribute;
    attribute.nameSize = static_cast<uint32_t>(name.size());
    attribute.name = Store(name);
    attribute.valueSize = static_cast<uint32_t>(value.size());
    attribute.value = Store(value);
    const auto index = static_cast<uint32_t>(m_attributes.size());
    m_attributes.push_back(attribute);
    // Linking through lastAttribute needs no walk and keeps the attributes in the order they were
    // added.
    Item& owner = m_items[element];
    if (owner.lastAttribute == None)
        owner.firstAttribute = index;
    else
        m_attributes[owner.lastAttribute].next = index;
    owner.lastAttribute = index;
}

void XmlTree::AddText(uint32_t parent, Kind kind, std::string_view text) {
    // Empty text and text outside the root element are dropped, so no text item starts out empty.
    if (parent == None || text.empty())
        return;
    const uint32_t last = m_items[parent].lastChild;
    if (last != None && m_items[last].kind == kind) {
        Item& joined = m_items[last];
        // The content moves to the end of the characters unless it stands there already.
        if (joined.text + joined.textSize != m_chars.size()) {
            // Say "abc" at offset 1 ends at 4, but an attribute added since has grown m_chars to
            // 7: "abc" is stored again at 7, and "de" follows it to make a run of 5. The old copy
            // stays unused until Clear. The content is copied out first because Store appends to
            // the buffer it is read from.
            const std::string before(Chars(joined.text, joined.textSize));
            joined.text = Store(before);
        }
        m_chars.append(text);
        joined.textSize += static_cast<uint32_t>(text.size());
        return;
    }
    Item item;
    item.kind = kind;
    item.textSize = static_cast<uint32_t>(text.size());
    item.text = Store(text);
    Append(parent, item);
}

void XmlTree::Clear() {
    // Indexes and Node handles from before this call mean nothing afterwards. m_root must be reset
    // too, or AddElement would refuse a new root.
    m_items.clear();
    m_attributes.clear();
    m_chars.clear();
    m_root = None;
}

XmlDocument XmlTree::ToDocument() const {
    XmlDocument document;
    xmlDocPtr doc = document.Raw();
    std::vector<xmlNodePtr> made(m_items.size(), nullptr);
    std::string text;
    for (std::size_t index = 0; index < m_items.size(); ++index) {
        const Item& item = m_items[index];
        // The stored characters have no terminating null, which libxml2 needs for names, so each
        // piece is copied into a string first.
        text.assign(Chars(item.text, item.textSize));
        xmlNodePtr node = nullptr;
        switch (item.kind) {
        case Kind::Element:
            node = xmlNewDocNode(doc, nullptr, XmlChars(text), nullptr);
            for (uint32_t a = item.firstAttribute; a != None; a = m_attributes[a].next) {
                const Attr& attribute = m_attributes[a];
                const std::string name(Chars(attribute.name, attribute.nameSize));
                const std::string value(Chars(attribute.value, attribute.valueSize));
                xmlNewProp(node, XmlChars(name), XmlChars(value));
            }
            break;
        case Kind::Text:
            node = xmlNewDocTextLen(doc, XmlChars(text), static_cast<int>(text.size()));
            break;
        case Kind::CData:
            node = xmlNewCDataBlock(doc, XmlChars(text), static_cast<int>(text.size()));
            break;
        }
        if (node == nullptr)
            throw QVError(XmlDomError, "Out of memory making a document", "XmlTree.ToDocument");
        // AddText joins neighbours of one kind, so xmlAddChild finds no two adjacent text nodes to
        // merge; a merge would free the node recorded here.
        made[index] = node;
        // Parents come before their children, so the parent is made already.
        if (item.parent == None)
            xmlDocSetRootElement(doc, node);
        else
            xmlAddChild(made[item.parent], node);
    }
    return document;
}

// ---- Node

int XmlTree::Node::NodeType() const {
    if (!*this)
        return 0;
    switch (m_tree->m_items[m_index].kind) {
    case Kind::Element:
        return 1;
    case Kind::Text:
        return 3;
    case Kind::CData:
        return 4;
    }
    return 0;
}

// The view of an element's name points into the tree's characters and must not be kept across a
// change to the tree; Name() returns a copy.
std::string_view XmlTree::Node::NameView() const {
    if (!*this)
        return {};
    const Item& item = m_tree->m_items[m_index];
    switch (item.kind) {
    case Kind::Element:
        return m_tree->Chars(item.text, item.textSize);
    case Kind::Text:
        return "#text";
    case Kind::CData:
        return "#cdata-section";
    }
    return {};
}

std::string XmlTree::Node::Name() const {
    return std::string(NameView());
}

bool XmlTree::Node::IsElement(std::string_view name) const {
    if (!*this)
        return false;
    const Item& item = m_tree->m_items[m_index];
    return item.kind == Kind::Element && m_tree->Chars(item.text, item.textSize) == name;
}

void XmlTree::Node::AppendText(std::string& text) const {
    // Callers have checked the handle. Children are visited in order, one recursion per level of
    // nesting: "x", an element holding "y", then "z" give "xyz".
    const Item& item = m_tree->m_items[m_index];
    if (item.kind != Kind::Element) {
        text.append(m_tree->Chars(item.text, item.textSize));
        return;
    }
    for (uint32_t child = item.firstChild; child != None; child = m_tree->m_items[child].next)
        Node(m_tree, child).AppendText(text);
}

std::string XmlTree::Node::Text() const {
    if (!*this)
        return {};
    const Item& item = m_tree->m_items[m_index];
    // The common case, an element holding one run of text, needs no walk.
    if (item.kind == Kind::Element && item.firstChild != None &&
        item.firstChild == item.lastChild &&
        m_tree->m_items[item.firstChild].kind != Kind::Element) {
        const Item& only = m_tree->m_items[item.firstChild];
        return std::string(m_tree->Chars(only.text, only.textSize));
    }
    std::string text;
    AppendText(text);
    return text;
}

std::optional<std::string> XmlTree::Node::Attribute(std::string_view name) const {
    if (!*this)
        return std::nullopt;
    const Item& item = m_tree->m_items[m_index];
    if (item.kind != Kind::Element)
        return std::nullopt;
    // The first match wins; an attribute that is present but empty returns an empty string, not
    // nullopt.
    for (uint32_t a = item.firstAttribute; a != None; a = m_tree->m_attributes[a].next) {
        const Attr& attribute = m_tree->m_attributes[a];
        if (m_tree->Chars(attribute.name, attribute.nameSize) == name)
            return std::string(m_tree->Chars(attribute.value, attribute.valueSize));
    }
    return std::nullopt;
}

bool XmlTree::Node::AttributeIs(std::string_view name, std::string_view value) const {
    if (!*this)
        return false;
    const Item& item = m_tree->m_items[m_index];
    if (item.kind != Kind::Element)
        return false;
    // Compares views of the stored characters, so no string is made. A missing attribute gives
    // false even when value is empty.
    for (uint32_t a = item.firstAttribute; a != None; a = m_tree->m_attributes[a].next) {
        const Attr& attribute = m_tree->m_attributes[a];
        if (m_tree->Chars(attribute.name, attribute.nameSize) == name)
            return m_tree->Chars(attribute.value, attribute.valueSize) == value;
    }
    return false;
}

XmlTree::Node XmlTree::Node::Parent() const {
    if (!*this)
        return {};
    // The root's parent index is None, so the result tests false. It still holds the tree pointer
    // and so differs from a default Node: test it as a bool, not with ==.
    return Node(m_tree, m_tree->m_items[m_index].parent);
}

XmlTree::Node XmlTree::Node::FirstChild() const {
    if (!*this)
        return {};
    return Node(m_tree, m_tree->m_items[m_index].firstChild);
}

XmlTree::Node XmlTree::Node::NextSibling() const {
    if (!*this)
        return {};
    return Node(m_tree, m_tree->m_items[m_index].next);
}

XmlTree::Node XmlTree::Node::FirstChildElement(std::string_view name) const {
    if (!*this)
        return {};
    // Passes over text and CDATA. Names are compared whole, so a prefix is just part of the name.
    for (uint32_t child = m_tree->m_items[m_index].firstChild; child != None;
         child = m_tree->m_items[child].next) {
        const Item& item = m_tree->m_items[child];
        if (item.kind == Kind::Element &&
            (name.empty() || m_tree->Chars(item.text, item.textSize) == name))
            return Node(m_tree, child);
    }
    return {};
}

XmlTree::Node XmlTree::Node::NextSiblingElement(std::string_view name) const {
    if (!*this)
        return {};
    // Starts after this node, so a loop begun with FirstChildElement and the same name moves on
    // with each call and ends on a null handle.
    for (uint32_t sibling = m_tree->m_items[m_index].next; sibling != None;
         sibling = m_tree->m_items[sibling].next) {
        const Item& item = m_tree->m_items[sibling];
        if (item.kind == Kind::Element &&
            (name.empty() || m_tree->Chars(item.text, item.textSize) == name))
            return Node(m_tree, sibling);
    }
    return {};
}
