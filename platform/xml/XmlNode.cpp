/*
 * Reads, changes and searches a libxml2 tree through small handles, each a raw node pointer plus
 * the shared state of its document. The handles that navigation, insertion and queries return
 * carry that state along, so a change through one of them clears the lookups remembered for all.
 * Methods that change the tree call NoteChange before they touch it, because the remembered
 * entries are raw node pointers. Calls that are refused throw QVError through Fail. SelectNodes
 * borrows compiled expressions from the state and collects library messages for its errors.
 */
#include "platform/xml/XmlNode.h"

#include "platform/base/QVError.h"
#include "platform/xml/XmlLibrary.h"

#include <libxml/tree.h>
#include <libxml/xpathInternals.h>

namespace {

[[noreturn]] void Fail(const std::string& description) {
    throw QVError(XmlDomError, description, "XmlNode");
}

std::string Owned(xmlChar* text) {
    // libxml2 allocated the text, so it is copied and then released with xmlFree; null gives an
    // empty string.
    std::string result = XmlDetail::Text(text);
    xmlFree(text);
    return result;
}

void CheckName(const std::string& name) {
    // xmlValidateName returns 0 for a valid name, and its second argument of 0 refuses surrounding
    // blanks. A colon is allowed, so "x:item" passes.
    if (name.empty() || xmlValidateName(XmlDetail::Chars(name), 0) != 0)
        Fail("\"" + name + "\" is not a valid XML name.");
}

xmlDocPtr DocumentOf(xmlNodePtr node) {
    return node->type == XML_DOCUMENT_NODE ? reinterpret_cast<xmlDocPtr>(node) : node->doc;
}

// Frees the result on each way out of SelectNodes, including the throws of Fail.
struct XPathResult {
    explicit XPathResult(xmlXPathObjectPtr object) : value(object) {}
    ~XPathResult() { xmlXPathFreeObject(value); }
    XPathResult(const XPathResult&) = delete;
    XPathResult& operator=(const XPathResult&) = delete;
    xmlXPathObjectPtr value;
};

} // namespace

int XmlNode::NodeType() const {
    switch (m_node->type) {
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return DocumentNode;
    case XML_DOCUMENT_FRAG_NODE:
        return FragmentNode;
    default:
        // For the other kinds in the Type enum libxml2 uses the DOM's numbers: element 1,
        // attribute 2, text 3, CDATA 4, processing instruction 7, comment 8.
        return static_cast<int>(m_node->type);
    }
}

std::string XmlNode::Name() const {
    // libxml2 stores names of its own for text and comment nodes, so the DOM spellings are
    // returned before m_node->name is read.
    if (m_node->type == XML_TEXT_NODE)
        return "#text";
    if (m_node->type == XML_CDATA_SECTION_NODE)
        return "#cdata-section";
    if (m_node->type == XML_COMMENT_NODE)
        return "#comment";
    if (m_node->type == XML_DOCUMENT_NODE)
        return "#document";
    std::string name = XmlDetail::Text(m_node->name);
    if (m_node->ns != nullptr && m_node->ns->prefix != nullptr &&
        (m_node->type == XML_ELEMENT_NODE || m_node->type == XML_ATTRIBUTE_NODE))
        return XmlDetail::Text(m_node->ns->prefix) + ":" + name;
    return name;
}

std::string XmlNode::Text() const {
    return Owned(xmlNodeGetContent(m_node));
}

void XmlNode::NoteChange() const {
    if (m_state != nullptr)
        m_state->Changed();
}

void XmlNode::SetText(std::string_view text) {
    NoteChange();
    if (m_node->type == XML_ELEMENT_NODE) {
        // Frees the old children, so handles to them dangle. The new text goes in as a raw text
        // node, so "a & b" needs no escaping; empty text leaves the element without children.
        xmlNodeSetContent(m_node, nullptr);
        if (!text.empty())
            xmlAddChild(m_node, xmlNewDocTextLen(m_node->doc, XmlDetail::Chars(std::string(text)),
                                                 static_cast<int>(text.size())));
    } else {
        // Text-like nodes and attributes: xmlNodeSetContent would read "&..." as references.
        std::string value(text);
        if (m_node->type == XML_ATTRIBUTE_NODE)
            xmlSetNsProp(m_node->parent, m_node->ns, m_node->name, XmlDetail::Chars(value));
        else
            xmlNodeSetContentLen(m_node, XmlDetail::Chars(value), static_cast<int>(value.size()));
    }
}

std::optional<std::string> XmlNode::Attribute(std::string_view name) const {
    if (m_node->type != XML_ELEMENT_NODE)
        return std::nullopt;
    std::string wanted(name);
    for (xmlAttrPtr attribute = m_node->properties; attribute != nullptr;
         attribute = attribute->next) {
        XmlNode node(reinterpret_cast<xmlNodePtr>(attribute));
        if (node.Name() == wanted)
            return node.Text();
    }
    return std::nullopt;
}

bool XmlNode::AttributeIs(std::string_view name, std::string_view value) const {
    if (!m_node || m_node->type != XML_ELEMENT_NODE)
        return false;
    for (xmlAttrPtr attribute = m_node->properties; attribute != nullptr;
         attribute = attribute->next) {
        if (attribute->ns != nullptr && attribute->ns->prefix != nullptr)
            continue;
        if (name != reinterpret_cast<const char*>(attribute->name))
            continue;
        // The value is a list of child nodes: none for an empty value, one text node in the usual
        // case, and several when entity references were kept, which Text() puts together.
        const xmlNode* text = attribute->children;
        if (text == nullptr)
            return value.empty();
        if (text->next == nullptr && text->type == XML_TEXT_NODE)
            return value == reinterpret_cast<const char*>(text->content);
        return XmlNode(reinterpret_cast<xmlNodePtr>(attribute)).Text() == value;
    }
    return false;
}

void XmlNode::SetAttribute(std::string_view name, std::string_view value) {
    if (m_node->type != XML_ELEMENT_NODE)
        Fail("Attributes can only be set on elements.");
    NoteChange();
    std::string attributeName(name);
    CheckName(attributeName);
    // xmlNewProp does not look for an existing attribute, so this search must come first to avoid
    // a duplicate. The temporary handle has no state; the NoteChange above already covers its
    // SetText.
    for (xmlAttrPtr attribute = m_node->properties; attribute != nullptr;
         attribute = attribute->next) {
        XmlNode node(reinterpret_cast<xmlNodePtr>(attribute));
        if (node.Name() == attributeName) {
            node.SetText(value);
            return;
        }
    }
    xmlNewProp(m_node, XmlDetail::Chars(attributeName), XmlDetail::Chars(std::string(value)));
}

XmlNode XmlNode::Parent() const {
    return XmlNode(m_node->parent, m_state);
}

std::vector<XmlNode> XmlNode::Children() const {
    std::vector<XmlNode> children;
    // libxml2 keeps an attribute's value as child nodes; they are not shown as children here.
    if (m_node->type == XML_ATTRIBUTE_NODE)
        return children;
    for (xmlNodePtr child = m_node->children; child != nullptr; child = child->next)
        children.emplace_back(child, m_state);
    return children;
}

namespace {

// The first element from node on (node itself included) with the name, any when name is empty.
xmlNodePtr ElementFrom(xmlNodePtr node, std::string_view name, XmlDetail::DocumentState* state) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        // Names with a namespace prefix take the slow way, which spells them "prefix:name".
        if (name.empty() || (node->ns == nullptr || node->ns->prefix == nullptr
                                 ? name == reinterpret_cast<const char*>(node->name)
                                 : XmlNode(node, state).Name() == name))
            return node;
    }
    return nullptr;
}

} // namespace

XmlNode XmlNode::FirstChildElement(std::string_view name) const {
    if (!m_node || m_node->type == XML_ATTRIBUTE_NODE)
        return {};
    // The search starts at the first child, while NextSiblingElement starts after its own node, so
    // a loop using both with one name visits each match once.
    xmlNodePtr found = ElementFrom(m_node->children, name, m_state);
    return found ? XmlNode(found, m_state) : XmlNode();
}

XmlNode XmlNode::NextSiblingElement(std::string_view name) const {
    if (!m_node || m_node->type == XML_ATTRIBUTE_NODE)
        return {};
    xmlNodePtr found = ElementFrom(m_node->next, name, m_state);
    return found ? XmlNode(found, m_state) : XmlNode();
}

XmlNode XmlNode::FirstChild() const {
    if (!m_node || m_node->type == XML_ATTRIBUTE_NODE || m_node->children == nullptr)
        return {};
    return XmlNode(m_node->children, m_state);
}

XmlNode XmlNode::NextSibling() const {
    if (!m_node || m_node->type == XML_ATTRIBUTE_NODE || m_node->next == nullptr)
        return {};
    return XmlNode(m_node->next, m_state);
}

bool XmlNode::IsElement(std::string_view name) const {
    return m_node && m_node->type == XML_ELEMENT_NODE &&
           (m_node->ns == nullptr || m_node->ns->prefix == nullptr) &&
           name == reinterpret_cast<const char*>(m_node->name);
}

std::size_t XmlNode::ChildCount() const {
    std::size_t count = 0;
    if (m_node->type != XML_ATTRIBUTE_NODE)
        for (xmlNodePtr child = m_node->children; child != nullptr; child = child->next)
            ++count;
    return count;
}

XmlNode XmlNode::AddElement(std::string_view name, std::string_view text, XmlNode before) {
    std::string elementName(name);
    CheckName(elementName);
    bool isDocument = m_node->type == XML_DOCUMENT_NODE;
    // These checks come before NoteChange and the allocation, so a refused call leaves the tree as
    // it was.
    if (!isDocument && m_node->type != XML_ELEMENT_NODE)
        Fail("Only elements and documents can hold elements.");
    if (isDocument && xmlDocGetRootElement(DocumentOf(m_node)) != nullptr)
        Fail("Only one top level element is allowed in an XML document.");
    if (before && before.m_node->parent != m_node)
        Fail("The reference node is not a child of this node.");
    NoteChange();
    // The content argument stays null because xmlNewDocNode would read "&..." in it as references;
    // the text is added as a raw node instead.
    xmlNodePtr element =
        xmlNewDocNode(DocumentOf(m_node), nullptr, XmlDetail::Chars(elementName), nullptr);
    if (!text.empty())
        xmlAddChild(element, xmlNewDocTextLen(element->doc, XmlDetail::Chars(std::string(text)),
                                              static_cast<int>(text.size())));
    if (before)
        xmlAddPrevSibling(before.m_node, element);
    else
        xmlAddChild(m_node, element);
    return XmlNode(element, m_state);
}

XmlNode XmlNode::AddElement(std::string_view name, std::string_view text) {
    return AddElement(name, text, XmlNode());
}

void XmlNode::RemoveChild(XmlNode child) {
    // An attribute's parent is its element too, so it would pass the parent test and has to be
    // excluded by type.
    if (!child || child.m_node->parent != m_node || child.m_node->type == XML_ATTRIBUTE_NODE)
        Fail("The node to remove is not a child of this node.");
    NoteChange();
    // xmlFreeNode does not unlink: freed first, the node would stay in its parent's list. The
    // whole subtree is freed, so handles to nodes inside it dangle as well.
    xmlUnlinkNode(child.m_node);
    xmlFreeNode(child.m_node);
}

XmlNode XmlNode::AppendCopy(XmlNode node) {
    if (m_node->type != XML_ELEMENT_NODE || !node)
        Fail("Only elements can hold a copied node.");
    NoteChange();
    xmlNodePtr copy = xmlDocCopyNode(node.m_node, DocumentOf(m_node), 1);
    // xmlAddChild merges a text node into a text node that is already last, frees the copy and
    // returns the surviving node, so its result is used and not copy.
    return XmlNode(xmlAddChild(m_node, copy), m_state);
}

std::vector<XmlNode> XmlNode::SelectNodes(std::string_view xpath) const {
    XmlDetail::Init();
    XmlDetail::ErrorCollector errors;
    std::string expression(xpath);
    std::unique_ptr<XmlDetail::DocumentState> temporary;
    XmlDetail::DocumentState* state = m_state;
    // A handle without state, or with the state of another document, gets a context for this one
    // call, and the compiled expression goes away with it.
    if (state == nullptr || state->context->doc != DocumentOf(m_node)) {
        temporary = std::make_unique<XmlDetail::DocumentState>(DocumentOf(m_node));
        state = temporary.get();
    }
    xmlXPathCompExprPtr compiled = state->Compile(expression);
    if (compiled == nullptr)
        Fail("Invalid XPath expression \"" + expression + "\": " + errors.Messages());
    // Queries on one document share the context, so the node that relative paths start from must
    // be set before each evaluation.
    state->context->node = m_node;
    XPathResult result(xmlXPathCompiledEval(compiled, state->context));
    if (result.value == nullptr)
        Fail("XPath expression \"" + expression + "\" failed: " + errors.Messages());
    if (result.value->type != XPATH_NODESET)
        Fail("Expression does not return a DOM node: " + expression);
    // The handles get m_state, not state, because a temporary state is destroyed on return.
    // Namespace results are xmlNs records rather than nodes and are skipped.
    std::vector<XmlNode> nodes;
    if (xmlNodeSetPtr set = result.value->nodesetval; set != nullptr)
        for (int i = 0; i < set->nodeNr; ++i)
            if (set->nodeTab[i]->type != XML_NAMESPACE_DECL)
                nodes.emplace_back(set->nodeTab[i], m_state);
    return nodes;
}

XmlNode XmlNode::SelectSingleNode(std::string_view xpath) const {
    // Runs the whole query and keeps the first result; no match gives a null handle, while a bad
    // expression still throws.
    std::vector<XmlNode> nodes = SelectNodes(xpath);
    return nodes.empty() ? XmlNode() : nodes.front();
}
