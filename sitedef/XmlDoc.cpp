/*
 * Wraps one XmlDocument and gives callers node handles into it. The loaders turn a failed parse
 * into a QVError that carries the caller's source text, and the selectors search from a given node
 * or from the whole document. The static helpers need no XmlDoc, only a node. Many of them test
 * for a null node and then do nothing or return an empty value, but the ones that look up child
 * elements, append or insert pass their node straight on.
 */
#include "sitedef/XmlDoc.h"

#include "foundation/XML_Utilities.h"
#include "platform/base/QVError.h"

#include <libxml/tree.h>

#include <memory>

XmlDoc XmlDoc::FromFile(const std::filesystem::path& path, const std::string& source) {
    try {
        return XmlDoc(XML_Utilities::XML_LoadFile(path, false));
    } catch (QVError& e) {
        // The exception is caught by non-const reference and rethrown with a bare throw, so the
        // caller gets the same object with its number and description kept and only the source
        // replaced.
        e.SetSource(source);
        throw;
    }
}

XmlDoc XmlDoc::FromString(std::string_view text, const std::string& source) {
    try {
        return XmlDoc(XmlDocument::LoadText(text));
    } catch (const XmlParseError& e) {
        std::string reason = e.reason;
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) {
            reason.pop_back();
        }
        throw QVError(-1, reason + " (line " + std::to_string(e.line) + ")", source);
    }
}

XmlDoc XmlDoc::WithRoot(const std::string& rootName) {
    XmlDocument document;
    document.Node().AddElement(rootName);
    return XmlDoc(std::move(document));
}

XmlDoc XmlDoc::Clone() const {
    return XmlDoc(m_document.Clone());
}

std::vector<XmlNode> XmlDoc::Select(XmlNode context, const std::string& xpath) const {
    // With a null context a relative path starts at the document node, so its first step names the
    // root element.
    return (context ? context : m_document.Node()).SelectNodes(xpath);
}

XmlNode XmlDoc::SelectFirst(XmlNode context, const std::string& xpath) const {
    return (context ? context : m_document.Node()).SelectSingleNode(xpath);
}

void XmlDoc::SaveAtomic(const std::filesystem::path& path) const {
    try {
        m_document.Save(path);
    } catch (const QVError&) {
        // A QVError goes on unchanged with its own number and source; other standard exceptions
        // are wrapped below, which adds the path.
        throw;
    } catch (const std::exception& e) {
        throw QVError(-1, "Could not write the file '" + path.string() + "': " + e.what(),
                      "XmlDoc.Save");
    }
}

void XmlDoc::SetText(XmlNode node, std::string_view text) {
    if (node) {
        node.SetText(text);
    }
}

std::string XmlDoc::OuterXml(XmlNode node) {
    if (!node) {
        return {};
    }
    // The buffer is owned here and released by xmlBufferFree on every way out. Level 0 and format
    // 0 in the dump add no indentation, so the markup gains no white space.
    std::unique_ptr<xmlBuffer, void (*)(xmlBufferPtr)> buffer(xmlBufferCreate(), xmlBufferFree);
    xmlNodeDump(buffer.get(), node.Raw()->doc, node.Raw(), 0, 0);
    const xmlChar* content = xmlBufferContent(buffer.get());
    return content ? std::string(reinterpret_cast<const char*>(content)) : std::string();
}

bool XmlDoc::HoldsPageScript(XmlNode node) {
    const std::string xml = OuterXml(node);
    // Serializing turns "<" in text and attributes into "&lt;", while CDATA sections and comments
    // keep it as it is, so both spellings are searched.
    return xml.find("<%") != std::string::npos || xml.find("&lt;%") != std::string::npos;
}

std::string XmlDoc::InnerXml(XmlNode node) {
    std::string markup;
    for (XmlNode child : ChildNodes(node)) {
        markup += OuterXml(child);
    }
    return markup;
}

XmlNode XmlDoc::FirstChild(XmlNode parent, std::string_view name) {
    return parent.FirstChildElement(name);
}

std::vector<XmlNode> XmlDoc::Children(XmlNode parent, std::string_view name) {
    std::vector<XmlNode> elements;
    for (XmlNode child = parent.FirstChildElement(name); child;
         child = child.NextSiblingElement(name)) {
        elements.push_back(child);
    }
    return elements;
}

std::vector<XmlNode> XmlDoc::ChildNodes(XmlNode parent) {
    return parent ? parent.Children() : std::vector<XmlNode>();
}

std::string XmlDoc::ChildText(XmlNode parent, std::string_view name, const std::string& fallback) {
    XmlNode child = FirstChild(parent, name);
    // The fallback stands in for a missing element only; an element that is there but empty gives
    // its own text.
    return child ? child.Text() : fallback;
}

bool XmlDoc::HasAttr(XmlNode node, const std::string& name) {
    return node && node.Attribute(name).has_value();
}

std::string XmlDoc::Attr(XmlNode node, const std::string& name, const std::string& fallback) {
    if (!node) {
        return fallback;
    }
    return node.Attribute(name).value_or(fallback);
}

void XmlDoc::SetAttr(XmlNode node, const std::string& name, const std::string& value) {
    if (node) {
        node.SetAttribute(name, value);
    }
}

XmlNode XmlDoc::NextSibling(XmlNode node) {
    auto siblings = ChildNodes(Parent(node));
    // Writing the bound as i + 1 keeps it right for an empty list, where size() - 1 would wrap
    // around. The result can be a text node or comment, and is null for the last child.
    for (size_t i = 0; i + 1 < siblings.size(); ++i) {
        if (siblings[i] == node) {
            return siblings[i + 1];
        }
    }
    return {};
}

XmlNode XmlDoc::AppendElement(XmlNode parent, const std::string& name, std::string_view text) {
    return parent.AddElement(name, text);
}

XmlNode XmlDoc::InsertElementBefore(XmlNode reference, const std::string& name,
                                    std::string_view text) {
    return reference.Parent().AddElement(name, text, reference);
}

void XmlDoc::Remove(XmlNode node) {
    if (node) {
        node.Parent().RemoveChild(node);
    }
}

XmlNode XmlDoc::AppendCopy(XmlNode parent, XmlNode node) {
    return parent.AppendCopy(node);
}
