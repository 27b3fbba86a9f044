#pragma once

#include "foundation/CStrings.h"
#include "platform/xml/XmlTree.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Builds the tree of a document from the calls a page writer makes of CStringBuilder (elements
// with attribute text, element values, raw markup), the very tree an XML parser would read
// from the text those calls write. It also keeps the calls, so that the text itself can still
// be written when it is needed: for a dump, or for a document that the tree cannot hold the
// way a parser would read it (attribute text that is not well-formed, markup it does not
// know), which then goes through the parser and fails or passes exactly as it always did.
class XmlTreeBuilder {
public:
    XmlTreeBuilder();

    void Open(std::string_view name, std::string_view attributes);
    void Close(std::string_view name);
    // An element holding value as CStrings::XMLText writes it; empty: an empty element.
    void Element(std::string_view name, std::string_view value, std::string_view attributes);
    // Markup or text written as it stands.
    void Raw(std::string_view text);
    void Clear();

    // The text the calls write (CStringBuilder without indentation).
    std::string Print() const;
    // True when Tree() is what a parser reads from Print(): everything written was of the
    // kinds the builder reads itself, and the document is complete.
    bool Faithful() const { return m_faithful && m_open.empty() && !m_tree.Empty(); }
    const XmlTree& Tree() const { return m_tree; }

private:
    enum class Op : uint8_t { Open, Close, Element, Raw };
    struct Call {
        Op op;
        uint32_t name = 0, nameSize = 0;   // or the raw text
        uint32_t value = 0, valueSize = 0; // the element's value
        uint32_t attributes = 0, attributesSize = 0;
    };

    uint32_t Keep(std::string_view text);
    std::string_view Kept(uint32_t at, uint32_t size) const {
        return std::string_view(m_kept).substr(at, size);
    }
    void Record(Op op, std::string_view name, std::string_view value, std::string_view attributes);

    // The tree side.
    uint32_t Current() const { return m_open.empty() ? XmlTree::None : m_open.back(); }
    void StartElement(std::string_view name);
    bool ReadAttributes(uint32_t element, std::string_view text);
    void EndElement(std::string_view name);
    void AddText(XmlTree::Kind kind, std::string_view text);
    void ParseMarkup(std::string_view text);
    void Unfaithful() { m_faithful = false; }

    CStrings m_strings;
    std::vector<Call> m_calls;
    std::string m_kept;
    XmlTree m_tree;
    std::vector<uint32_t> m_open;
    bool m_rootDone = false;
    bool m_faithful = true;
    std::string m_scratch;
    // The names of the attributes being read (a start tag's own text); kept between calls so
    // that the tree's thousands of elements do not each allocate a list.
    std::vector<std::string_view> m_attributeNames;
};
