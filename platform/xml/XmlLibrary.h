#pragma once

// Internal to platform/xml: library set-up and error collection.

#include "platform/base/TextHash.h"

#include <libxml/xmlerror.h>
#include <libxml/xpath.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace XmlDetail {

// Sets the libraries up once: parser, EXSLT, the loader that style sheets use for
// xsl:import, xsl:include and document() (which must never expand external entities or go
// to the network), and msxsl:node-set.
void Init();

std::string Text(const xmlChar* text);
inline const xmlChar* Chars(const std::string& text) {
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

// Per document: one XPath context, the expressions compiled for it, and the nodes that
// remembered lookups found (forgotten whenever the document changes).
struct DocumentState {
    explicit DocumentState(xmlDocPtr doc);
    ~DocumentState();
    DocumentState(const DocumentState&) = delete;
    DocumentState& operator=(const DocumentState&) = delete;

    xmlXPathCompExprPtr Compile(const std::string& expression);
    // Called by every change made through the document's nodes.
    void Changed() { remembered.clear(); }

    xmlXPathContextPtr context;
    std::unordered_map<std::string, xmlXPathCompExprPtr> compiled;
    std::unordered_map<std::string, xmlNodePtr, TextHash, std::equal_to<>> remembered;
};

// While alive, catches what the libraries report through their global handlers (instead of
// printing it) and restores the previous handlers when it goes.
class ErrorCollector {
public:
    ErrorCollector();
    ~ErrorCollector();
    ErrorCollector(const ErrorCollector&) = delete;
    ErrorCollector& operator=(const ErrorCollector&) = delete;

    void Add(std::string_view message);
    // Everything reported, lines joined, without a trailing line end.
    std::string Messages() const;

private:
    xmlStructuredErrorFunc m_oldStructured;
    void* m_oldStructuredContext;
    xmlGenericErrorFunc m_oldGeneric;
    void* m_oldGenericContext;
    xmlGenericErrorFunc m_oldXslt;
    void* m_oldXsltContext;
    std::string m_messages;
};

} // namespace XmlDetail
