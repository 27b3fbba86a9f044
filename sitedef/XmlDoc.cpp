#include "sitedef/XmlDoc.h"

#include "platform/base/QVError.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

// Safe parse: no entity substitution, no DTD, no network, white space kept, errors captured
// instead of printed.
constexpr int ParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

const xmlChar* X(const std::string& text) {
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

std::string FromX(const xmlChar* text) {
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

struct XmlFree {
    void operator()(xmlChar* p) const { xmlFree(p); }
};
using XmlString = std::unique_ptr<xmlChar, XmlFree>;

std::string ParserReason(xmlParserCtxtPtr ctxt, const std::string& where) {
    const xmlError* err = ctxt ? xmlCtxtGetLastError(ctxt) : nullptr;
    std::string reason = err && err->message ? err->message : "The document could not be read";
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) {
        reason.pop_back();
    }
    if (err && err->line > 0) {
        reason += " (line " + std::to_string(err->line) + ")";
    }
    if (!where.empty()) {
        reason += " in " + where;
    }
    return reason;
}

struct CtxtFree {
    void operator()(xmlParserCtxtPtr p) const { xmlFreeParserCtxt(p); }
};

} // namespace

XmlDoc::XmlDoc() = default;
XmlDoc::XmlDoc(_xmlDoc* doc) : m_doc(doc) {}
XmlDoc::XmlDoc(XmlDoc&& other) noexcept : m_doc(other.m_doc) {
    other.m_doc = nullptr;
}
XmlDoc& XmlDoc::operator=(XmlDoc&& other) noexcept {
    if (this != &other) {
        if (m_doc) {
            xmlFreeDoc(m_doc);
        }
        m_doc = other.m_doc;
        other.m_doc = nullptr;
    }
    return *this;
}
XmlDoc::~XmlDoc() {
    if (m_doc) {
        xmlFreeDoc(m_doc);
    }
}

XmlDoc XmlDoc::FromFile(const std::filesystem::path& path, const std::string& source) {
    std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xmlNewParserCtxt());
    if (!ctxt) {
        throw QVError(-1, "Out of memory reading " + path.string(), source);
    }
    xmlDocPtr doc = xmlCtxtReadFile(ctxt.get(), path.c_str(), nullptr, ParseOptions);
    if (!doc) {
        throw QVError(-1, ParserReason(ctxt.get(), path.string()), source);
    }
    return XmlDoc(doc);
}

XmlDoc XmlDoc::FromString(std::string_view text, const std::string& source) {
    std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xmlNewParserCtxt());
    if (!ctxt) {
        throw QVError(-1, "Out of memory", source);
    }
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt.get(), text.data(), static_cast<int>(text.size()),
                                      nullptr, "UTF-8", ParseOptions);
    if (!doc) {
        throw QVError(-1, ParserReason(ctxt.get(), {}), source);
    }
    return XmlDoc(doc);
}

XmlDoc XmlDoc::WithRoot(const std::string& rootName) {
    xmlDocPtr doc = xmlNewDoc(X("1.0"));
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, X(rootName), nullptr);
    xmlDocSetRootElement(doc, root);
    return XmlDoc(doc);
}

XmlDoc XmlDoc::Clone() const {
    return XmlDoc(m_doc ? xmlCopyDoc(m_doc, 1) : nullptr);
}

XmlNode XmlDoc::Root() const {
    return m_doc ? xmlDocGetRootElement(m_doc) : nullptr;
}

std::vector<XmlNode> XmlDoc::Select(XmlNode context, const std::string& xpath) const {
    std::vector<XmlNode> nodes;
    if (!m_doc) {
        return nodes;
    }
    std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContextPtr)> ctx(xmlXPathNewContext(m_doc),
                                                                       xmlXPathFreeContext);
    ctx->node = context ? context : reinterpret_cast<xmlNodePtr>(m_doc);
    std::unique_ptr<xmlXPathObject, void (*)(xmlXPathObjectPtr)> result(
        xmlXPathEvalExpression(X(xpath), ctx.get()), xmlXPathFreeObject);
    if (!result) {
        throw QVError(-1, "Invalid path expression: " + xpath, "XmlDoc.Select");
    }
    if (result->type == XPATH_NODESET && result->nodesetval) {
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            nodes.push_back(result->nodesetval->nodeTab[i]);
        }
    }
    return nodes;
}

XmlNode XmlDoc::SelectFirst(XmlNode context, const std::string& xpath) const {
    auto nodes = Select(context, xpath);
    return nodes.empty() ? nullptr : nodes.front();
}

std::string XmlDoc::ToString() const {
    if (!m_doc) {
        return {};
    }
    xmlChar* mem = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(m_doc, &mem, &size, "UTF-8", 0);
    XmlString owned(mem);
    return mem ? std::string(reinterpret_cast<const char*>(mem), static_cast<size_t>(size))
               : std::string();
}

void XmlDoc::SaveAtomic(const std::filesystem::path& path) const {
    const std::string text = ToString();
    std::filesystem::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw QVError(-1, "Could not write the file '" + path.string() + "'.", "XmlDoc.Save");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw QVError(-1, "Could not write the file '" + path.string() + "': " + ec.message(),
                      "XmlDoc.Save");
    }
}

std::string XmlDoc::Name(XmlNode node) {
    return node ? FromX(node->name) : std::string();
}

std::string XmlDoc::Text(XmlNode node) {
    if (!node) {
        return {};
    }
    XmlString content(xmlNodeGetContent(node));
    return FromX(content.get());
}

void XmlDoc::SetText(XmlNode node, std::string_view text) {
    if (!node) {
        return;
    }
    xmlNodeSetContent(node, nullptr);
    if (!text.empty()) {
        // Added as literal text: "&" and "<" are escaped when written, never parsed.
        xmlNodeAddContentLen(node, reinterpret_cast<const xmlChar*>(text.data()),
                             static_cast<int>(text.size()));
    }
}

std::string XmlDoc::InnerXml(XmlNode node) {
    std::string markup;
    if (!node) {
        return markup;
    }
    for (xmlNodePtr child = node->children; child; child = child->next) {
        markup += OuterXml(child);
    }
    return markup;
}

std::string XmlDoc::OuterXml(XmlNode node) {
    if (!node) {
        return {};
    }
    std::unique_ptr<xmlBuffer, void (*)(xmlBufferPtr)> buffer(xmlBufferCreate(), xmlBufferFree);
    xmlNodeDump(buffer.get(), node->doc, node, 0, 0);
    return FromX(xmlBufferContent(buffer.get()));
}

XmlNode XmlDoc::FirstChild(XmlNode parent, std::string_view name) {
    if (!parent) {
        return nullptr;
    }
    for (xmlNodePtr child = parent->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE &&
            (name.empty() || name == reinterpret_cast<const char*>(child->name))) {
            return child;
        }
    }
    return nullptr;
}

std::vector<XmlNode> XmlDoc::Children(XmlNode parent, std::string_view name) {
    std::vector<XmlNode> nodes;
    if (!parent) {
        return nodes;
    }
    for (xmlNodePtr child = parent->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE &&
            (name.empty() || name == reinterpret_cast<const char*>(child->name))) {
            nodes.push_back(child);
        }
    }
    return nodes;
}

std::vector<XmlNode> XmlDoc::ChildNodes(XmlNode parent) {
    std::vector<XmlNode> nodes;
    for (xmlNodePtr child = parent ? parent->children : nullptr; child; child = child->next) {
        nodes.push_back(child);
    }
    return nodes;
}

std::string XmlDoc::ChildText(XmlNode parent, std::string_view name, const std::string& fallback) {
    XmlNode child = FirstChild(parent, name);
    return child ? Text(child) : fallback;
}

bool XmlDoc::HasAttr(XmlNode node, const std::string& name) {
    return node && xmlHasProp(node, X(name)) != nullptr;
}

std::string XmlDoc::Attr(XmlNode node, const std::string& name, const std::string& fallback) {
    if (!node || !xmlHasProp(node, X(name))) {
        return fallback;
    }
    XmlString value(xmlGetProp(node, X(name)));
    return FromX(value.get());
}

void XmlDoc::SetAttr(XmlNode node, const std::string& name, const std::string& value) {
    if (node) {
        // xmlSetProp escapes the value as literal text.
        xmlSetProp(node, X(name), X(value));
    }
}

XmlNode XmlDoc::Parent(XmlNode node) {
    return node ? node->parent : nullptr;
}

XmlNode XmlDoc::NextSibling(XmlNode node) {
    return node ? node->next : nullptr;
}

XmlNode XmlDoc::AppendElement(XmlNode parent, const std::string& name, std::string_view text) {
    xmlNodePtr element = xmlNewDocNode(parent->doc, nullptr, X(name), nullptr);
    SetText(element, text);
    return xmlAddChild(parent, element);
}

XmlNode XmlDoc::InsertElementBefore(XmlNode reference, const std::string& name,
                                    std::string_view text) {
    xmlNodePtr element = xmlNewDocNode(reference->doc, nullptr, X(name), nullptr);
    SetText(element, text);
    return xmlAddPrevSibling(reference, element);
}

void XmlDoc::Remove(XmlNode node) {
    if (node) {
        xmlUnlinkNode(node);
        xmlFreeNode(node);
    }
}

XmlNode XmlDoc::AppendCopy(XmlNode parent, XmlNode node) {
    xmlNodePtr copy = xmlDocCopyNode(node, parent->doc, 1);
    return xmlAddChild(parent, copy);
}

XmlNode XmlDoc::InsertCopyBefore(XmlNode reference, XmlNode node) {
    xmlNodePtr copy = xmlDocCopyNode(node, reference->doc, 1);
    return xmlAddPrevSibling(reference, copy);
}
