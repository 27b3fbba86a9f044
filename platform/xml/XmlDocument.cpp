/*
 * Parses XML with libxml2, expands entities the document declares, and owns the resulting tree.
 * LoadFile and LoadText both go through Parse, which returns a finished tree or frees it and
 * throws XmlParseError. Each XmlDocument pairs the tree with a DocumentState, whose address goes
 * into the nodes from Node and Root; the state must be released before the tree. That state also
 * keeps the lookups made through Remembered.
 */
#include "platform/xml/XmlDocument.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/Utf8.h"
#include "platform/base/WholeFile.h"
#include "platform/base/Windows1252.h"
#include "platform/xml/XmlLibrary.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// What entities declared in a document may add to it, counted in nodes plus text bytes.
constexpr std::size_t EntityBudget = 4'000'000;
constexpr int ObjectNotFound = static_cast<int>(0x800C0006u);

// Holds the first error of one parse. The message is copied into a string because the pointer
// inside the xmlError belongs to the library; only code and line are read from first afterwards.
struct ParseState {
    bool failed = false;
    xmlError first{};
    std::string message;
};

void OnParseError(void* context, xmlErrorPtr error) {
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    auto* state = static_cast<ParseState*>(parser->_private);
    // Warnings don't fail a document, and errors after the first are often mere consequences of
    // it.
    if (error == nullptr || error->level < XML_ERR_ERROR || state->failed)
        return;
    state->failed = true;
    state->first = *error;
    state->message = XmlDetail::Text(reinterpret_cast<const xmlChar*>(error->message));
}

std::string Reason(std::string message) {
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message + "\r\n";
}

std::string LineOf(std::string_view text, int line) {
    for (int n = 1; n < line; ++n) {
        std::size_t next = text.find('\n');
        if (next == std::string_view::npos)
            return {};
        text.remove_prefix(next + 1);
    }
    std::string_view result = text.substr(0, text.find('\n'));
    if (result.ends_with('\r'))
        result.remove_suffix(1);
    return Utf8::IsValid(result) ? std::string(result) : Windows1252::ToUtf8(result);
}

// Replaces references to entities declared in the document by their content. References to
// external or undeclared entities are dropped: their content is never read. Every copy is
// charged to a budget, so nested references cannot multiply the document without bound.
class EntityExpander {
public:
    explicit EntityExpander(xmlDocPtr doc) : m_doc(doc) {}

    // False when the budget ran out; then line is that of the reference.
    bool Run(int& line) {
        // Walks the tree in document order. After a replacement the walk resumes at the inserted
        // copies, so references nested in them are expanded by the same loop, without recursion.
        for (xmlNodePtr node = xmlDocGetRootElement(m_doc); node != nullptr;) {
            if (node->type == XML_ELEMENT_NODE && !ExpandAttributes(node)) {
                line = xmlGetLineNo(node);
                return false;
            }
            if (node->type == XML_ENTITY_REF_NODE) {
                xmlNodePtr resume = nullptr;
                if (!ReplaceReference(node, resume)) {
                    // A refused replacement leaves the reference in the tree, so its parent can
                    // still be read; the line is that of the enclosing element.
                    line = xmlGetLineNo(node->parent);
                    return false;
                }
                node = resume;
                continue;
            }
            node = Next(node);
        }
        return true;
    }

private:
    // Goes down first, then to the next sibling, then up to the nearest ancestor with one; null
    // ends the walk below the document node.
    static xmlNodePtr Next(xmlNodePtr node) {
        if (node->type == XML_ELEMENT_NODE && node->children != nullptr)
            return node->children;
        while (node != nullptr && node->next == nullptr)
            node = node->parent == nullptr || node->parent->type == XML_DOCUMENT_NODE
                       ? nullptr
                       : node->parent;
        return node == nullptr ? nullptr : node->next;
    }

    bool Charge(std::size_t amount) {
        // Compared before subtracting, because the unsigned budget would wrap round to a huge
        // value. With 10 left, a charge of 12 is refused and the 10 remain.
        if (amount > m_budget)
            return false;
        m_budget -= amount;
        return true;
    }

    bool ChargeTree(xmlNodePtr list) {
        for (xmlNodePtr node = list; node != nullptr; node = node->next) {
            // The 1 makes even a node without text cost something. Text "abc" costs 4, and an
            // element b around it makes 5.
            std::size_t size = 1 + (node->content ? xmlStrlen(node->content) : 0);
            if (!Charge(size) || (node->type == XML_ELEMENT_NODE && !ChargeTree(node->children)))
                return false;
        }
        return true;
    }

    xmlEntityPtr InternalEntity(const xmlChar* name) const {
        xmlEntityPtr entity = xmlGetDocEntity(m_doc, name);
        if (entity == nullptr || entity->etype != XML_INTERNAL_GENERAL_ENTITY)
            return nullptr;
        return entity;
    }

    // Puts copies of the entity's content where ref was; resume is the first node to look
    // at next (the copies themselves may hold references).
    bool ReplaceReference(xmlNodePtr ref, xmlNodePtr& resume) {
        // Both neighbours are noted now because ref is freed before the place to resume is worked
        // out.
        xmlNodePtr previous = ref->prev;
        xmlNodePtr parent = ref->parent;
        xmlEntityPtr entity = InternalEntity(ref->name);
        if (entity != nullptr && entity->children != nullptr) {
            // Charged before copying, so an expansion over the budget never allocates its copies.
            if (!ChargeTree(entity->children))
                return false;
            xmlNodePtr copies = xmlDocCopyNodeList(m_doc, entity->children);
            for (xmlNodePtr copy = copies; copy != nullptr;) {
                // Read before the move: xmlAddPrevSibling relinks the copy and may merge a text
                // node into its neighbour and free it. For the same reason resume is found from
                // previous, not from a copy.
                xmlNodePtr following = copy->next;
                xmlAddPrevSibling(ref, copy);
                copy = following;
            }
        } else if (entity != nullptr && entity->content != nullptr) {
            if (!Charge(xmlStrlen(entity->content)))
                return false;
            xmlAddPrevSibling(ref, xmlNewDocText(m_doc, entity->content));
        }
        xmlUnlinkNode(ref);
        xmlFreeNode(ref);
        resume = previous != nullptr ? previous->next : parent->children;
        // Nothing follows in this parent, as when a dropped reference was its last child.
        // Next(parent) would go down into the remaining children again, so the walk continues
        // after the parent.
        if (resume == nullptr)
            resume = NextAfterChildren(parent);
        return true;
    }

    static xmlNodePtr NextAfterChildren(xmlNodePtr parent) {
        for (xmlNodePtr node = parent; node != nullptr && node->type != XML_DOCUMENT_NODE;
             node = node->parent)
            if (node->next != nullptr)
                return node->next;
        return nullptr;
    }

    bool AppendText(xmlNodePtr list, std::string& out, int depth) {
        // Following a reference charges nothing by itself, so this limit is what ends a chain of
        // entities that leads back to itself. Run reports it the same way as a spent budget.
        if (depth > 40)
            return false;
        for (xmlNodePtr node = list; node != nullptr; node = node->next) {
            if (node->type == XML_ENTITY_REF_NODE) {
                xmlEntityPtr entity = InternalEntity(node->name);
                if (entity != nullptr && !AppendText(entity->children, out, depth + 1))
                    return false;
            } else if (node->content != nullptr) {
                std::size_t length = xmlStrlen(node->content);
                if (!Charge(length))
                    return false;
                out.append(reinterpret_cast<const char*>(node->content), length);
            }
        }
        return true;
    }

    // Flattens each attribute that holds references into one string; the others are left
    // untouched. xmlSetNsProp changes the existing attribute in place, so the loop can go on from
    // the same pointer.
    bool ExpandAttributes(xmlNodePtr element) {
        for (xmlAttrPtr attribute = element->properties; attribute != nullptr;
             attribute = attribute->next) {
            bool hasReference = false;
            for (xmlNodePtr child = attribute->children; child != nullptr; child = child->next)
                hasReference = hasReference || child->type == XML_ENTITY_REF_NODE;
            if (!hasReference)
                continue;
            std::string value;
            if (!AppendText(attribute->children, value, 0))
                return false;
            xmlSetNsProp(element, attribute->ns, attribute->name, XmlDetail::Chars(value));
        }
        return true;
    }

    xmlDocPtr m_doc;
    std::size_t m_budget = EntityBudget;
};

xmlDocPtr Parse(std::string_view text, const char* url, XmlLoadOptions options) {
    XmlDetail::Init();
    XmlDetail::ErrorCollector quiet; // nothing may reach stderr
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> parser(xmlNewParserCtxt(),
                                                                        xmlFreeParserCtxt);
    if (!parser)
        throw XmlParseError(XmlDomError, "Out of memory\r\n", 0, {});
    ParseState state;
    parser->_private = &state;
    parser->sax->serror = OnParseError;
    // Without XML_PARSE_NOENT the parser leaves references to declared entities as nodes, which
    // EntityExpander then replaces within its budget; adding that flag would bypass the budget.
    // XML_PARSE_BIG_LINES allows line numbers above 65535.
    int flags = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;
    if (!options.preserveWhiteSpace)
        flags |= XML_PARSE_NOBLANKS;
    xmlDocPtr doc = xmlCtxtReadMemory(parser.get(), text.data(), static_cast<int>(text.size()), url,
                                      nullptr, flags);
    // All three tests are needed: a namespace error, for one, is reported to OnParseError while
    // the library still returns a tree it calls well-formed.
    if (doc == nullptr || state.failed || !parser->wellFormed) {
        xmlFreeDoc(doc);
        if (!state.failed) {
            state.message = "The document is not well-formed.";
            state.first.code = XML_ERR_DOCUMENT_END;
            state.first.line = 1;
        }
        throw XmlParseError(state.first.code, Reason(state.message), state.first.line,
                            LineOf(text, state.first.line));
    }
    if (options.prohibitDtd && doc->intSubset != nullptr) {
        int line = xmlGetLineNo(reinterpret_cast<xmlNodePtr>(doc->intSubset));
        xmlFreeDoc(doc);
        line = line > 0 ? line : 1;
        throw XmlParseError(XML_ERR_NOT_STANDALONE, Reason("DTD is prohibited."), line,
                            LineOf(text, line));
    }
    // Entities are declared in the DTD, so a document without one has nothing to expand.
    if (doc->intSubset != nullptr) {
        int line = 0;
        if (!EntityExpander(doc).Run(line)) {
            xmlFreeDoc(doc);
            throw XmlParseError(XML_ERR_ENTITY_LOOP,
                                Reason("Entities expand beyond the allowed size."), line,
                                LineOf(text, line));
        }
    }
    return doc;
}

} // namespace

// The base class is initialised first and copies errorReason before the member takes it by move.
XmlParseError::XmlParseError(int errorCode, std::string errorReason, int errorLine,
                             std::string errorSource)
    : std::runtime_error(errorReason), code(errorCode), reason(std::move(errorReason)),
      line(errorLine), sourceText(std::move(errorSource)) {}

void XmlDocument::Free::operator()(_xmlDoc* doc) const {
    xmlFreeDoc(doc);
}

// Takes ownership of doc; the state gets only the bare pointer.
XmlDocument::XmlDocument(_xmlDoc* doc)
    : m_doc(doc), m_state(std::make_unique<XmlDetail::DocumentState>(doc)) {}

std::string XmlDocument::Version() {
    // The library gives its version as digits, major * 10000 + minor * 100 + release.
    const long number = std::strtol(xmlParserVersion, nullptr, 10);
    // For 20914 this gives 20914 / 10000 = 2, 209 % 100 = 9 and 20914 % 100 = 14, so "2.9.14".
    return std::to_string(number / 10000) + "." + std::to_string(number / 100 % 100) + "." +
           std::to_string(number % 100);
}

// The comma operator makes sure the library is initialised before the first document is created.
XmlDocument::XmlDocument() : XmlDocument((XmlDetail::Init(), xmlNewDoc(XmlDetail::Chars("1.0")))) {}

XmlDocument::~XmlDocument() {
    m_state.reset(); // the XPath context refers to the document
}

// Both objects live on the heap and only change owner, so the state's address held by existing
// nodes stays the same.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;

XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept {
    // The old state goes first, as in the destructor, because the next line frees the old tree it
    // refers to.
    m_state.reset();
    m_doc = std::move(other.m_doc);
    m_state = std::move(other.m_state);
    return *this;
}

XmlDocument XmlDocument::LoadFile(const std::filesystem::path& path, XmlLoadOptions options) {
    const std::optional<std::string> content = WholeFile::Read(path);
    if (!content || std::filesystem::is_directory(path))
        throw XmlParseError(ObjectNotFound, "The system cannot locate the object specified.\r\n", 0,
                            {});
    return XmlDocument(Parse(*content, path.c_str(), options));
}

XmlDocument XmlDocument::LoadText(std::string_view text, XmlLoadOptions options) {
    return XmlDocument(Parse(text, nullptr, options));
}

XmlNode XmlDocument::Node() const {
    return XmlNode(reinterpret_cast<xmlNodePtr>(m_doc.get()), m_state.get());
}

XmlNode XmlDocument::Root() const {
    return XmlNode(xmlDocGetRootElement(m_doc.get()), m_state.get());
}

std::string XmlDocument::ToText() const {
    xmlChar* buffer = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(m_doc.get(), &buffer, &size, "UTF-8", 0);
    // The buffer is allocated by libxml2, so it is copied and then released with xmlFree. A size
    // of 0 gives an empty string.
    std::string text(reinterpret_cast<const char*>(buffer), size > 0 ? size : 0);
    xmlFree(buffer);
    return text;
}

void XmlDocument::Save(const std::filesystem::path& path) const {
    AtomicFile::Write(path, ToText());
}

XmlDocument XmlDocument::Clone() const {
    // The 1 asks for a deep copy. The clone gets a new state of its own, so it shares neither
    // nodes nor remembered lookups with this document.
    return XmlDocument(xmlCopyDoc(m_doc.get(), 1));
}

void XmlDocument::ForgetRemembered() {
    m_state->Changed();
}

XmlNode XmlDocument::Remembered(std::string_view key, const std::function<XmlNode()>& find) const {
    // Bounded like the compiled expressions: a caller with endless keys only loses speed.
    constexpr size_t MaxRemembered = 4096;
    auto& remembered = m_state->remembered;
    if (auto it = remembered.find(key); it != remembered.end())
        return XmlNode(it->second, m_state.get());
    // A null result is stored as well, so a search that finds nothing isn't repeated. When 4096
    // keys are held, the next new key empties the whole map and is then stored alone.
    XmlNode found = find();
    if (remembered.size() >= MaxRemembered)
        remembered.clear();
    remembered.emplace(std::string(key), found.Raw());
    return found;
}
