/*
 * Sets up libxml2 and libxslt for the rest of the XML code and keeps the XPath cache of each
 * document. Init installs the document loader and the extension functions, so it has to run before
 * a transformation that needs them. A DocumentState hands out compiled expressions that it goes on
 * owning. An ErrorCollector points the global error handlers at itself, gathers the messages in
 * one string and puts the former handlers back when it is destroyed.
 */
#include "platform/xml/XmlLibrary.h"

#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxslt/documents.h>
#include <libxslt/extensions.h>
#include <libxslt/extra.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

constexpr int UnsafeParseOptions =
    XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID;
constexpr int SafeParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
constexpr const char* MsxslNamespace = "urn:schemas-microsoft-com:xslt";
constexpr std::size_t MaxCompiledPerDocument = 512;

// xsltDocDefaultLoader with the options made safe: libxslt asks for entity substitution and
// DTD loading, which would read external entities.
xmlDocPtr SafeLoader(const xmlChar* uri, xmlDictPtr dict, int options, void*, xsltLoadType) {
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (parser == nullptr)
        return nullptr;
    if (dict != nullptr) {
        // The parser has to share the caller's dictionary, so its own is released first;
        // xmlFreeParserCtxt later drops the reference added here.
        if (parser->dict != nullptr)
            xmlDictFree(parser->dict);
        parser->dict = dict;
        xmlDictReference(dict);
    }
    // Must come before the load below, which checks XML_PARSE_NONET on this context. With NOENT |
    // NOCDATA (2 + 16384) passed in, the mask leaves 16384 and the or adds 2144, giving 18528.
    xmlCtxtUseOptions(parser, (options & ~UnsafeParseOptions) | SafeParseOptions);
    xmlParserInputPtr input =
        xmlLoadExternalEntity(reinterpret_cast<const char*>(uri), nullptr, parser);
    if (input == nullptr) {
        xmlFreeParserCtxt(parser);
        return nullptr;
    }
    inputPush(parser, input);
    if (parser->directory == nullptr)
        parser->directory = xmlParserGetDirectory(reinterpret_cast<const char*>(uri));
    xmlParseDocument(parser);
    xmlDocPtr doc = parser->myDoc;
    parser->myDoc = nullptr;
    // Malformed input can still leave a partial tree; it is freed, so the caller gets a
    // well-formed document or null.
    if (!parser->wellFormed) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    xmlFreeParserCtxt(parser);
    return doc;
}

void CollectStructured(void* context, xmlErrorPtr error) {
    if (error != nullptr && error->message != nullptr && error->level >= XML_ERR_ERROR)
        static_cast<XmlDetail::ErrorCollector*>(context)->Add(error->message);
}

void CollectGeneric(void* context, const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    static_cast<XmlDetail::ErrorCollector*>(context)->Add(buffer);
}

} // namespace

void XmlDetail::Init() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        exsltRegisterAll();
        xsltSetLoaderFunc(SafeLoader);
        xsltRegisterExtModuleFunction(reinterpret_cast<const xmlChar*>("node-set"),
                                      reinterpret_cast<const xmlChar*>(MsxslNamespace),
                                      xsltFunctionNodeSet);
    });
}

std::string XmlDetail::Text(const xmlChar* text) {
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

XmlDetail::DocumentState::DocumentState(xmlDocPtr doc) : context(xmlXPathNewContext(doc)) {}

XmlDetail::DocumentState::~DocumentState() {
    for (auto& [text, expression] : compiled)
        xmlXPathFreeCompExpr(expression);
    xmlXPathFreeContext(context);
}

// A returned pointer lasts until the state dies or a later call empties the full cache, so use it
// before compiling again. The 513th distinct expression frees the 512 old ones and leaves a cache
// of one. A failed compilation returns null before the old entries are touched.
xmlXPathCompExprPtr XmlDetail::DocumentState::Compile(const std::string& expression) {
    auto it = compiled.find(expression);
    if (it != compiled.end())
        return it->second;
    xmlXPathCompExprPtr result = xmlXPathCtxtCompile(context, Chars(expression));
    if (result == nullptr)
        return nullptr;
    if (compiled.size() >= MaxCompiledPerDocument) {
        for (auto& [text, old] : compiled)
            xmlXPathFreeCompExpr(old);
        compiled.clear();
    }
    compiled.emplace(expression, result);
    return result;
}

XmlDetail::ErrorCollector::ErrorCollector()
    : m_oldStructured(xmlStructuredError), m_oldStructuredContext(xmlStructuredErrorContext),
      m_oldGeneric(xmlGenericError), m_oldGenericContext(xmlGenericErrorContext),
      m_oldXslt(xsltGenericError), m_oldXsltContext(xsltGenericErrorContext) {
    xmlSetStructuredErrorFunc(this, CollectStructured);
    xmlSetGenericErrorFunc(this, CollectGeneric);
    xsltSetGenericErrorFunc(this, CollectGeneric);
}

XmlDetail::ErrorCollector::~ErrorCollector() {
    // Nested collectors must end in reverse order, or a handler pointing at a dead collector would
    // be put back.
    xmlSetStructuredErrorFunc(m_oldStructuredContext, m_oldStructured);
    xmlSetGenericErrorFunc(m_oldGenericContext, m_oldGeneric);
    xsltSetGenericErrorFunc(m_oldXsltContext, m_oldXslt);
}

void XmlDetail::ErrorCollector::Add(std::string_view message) {
    // No separator is added: the libraries may report one line in several pieces, and they send
    // the line ends themselves.
    m_messages += message;
}

std::string XmlDetail::ErrorCollector::Messages() const {
    std::string text = m_messages;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}
