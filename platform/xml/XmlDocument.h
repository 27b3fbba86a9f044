#pragma once

#include "platform/xml/XmlNode.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct _xmlDoc;

// Why a document could not be loaded: the parser's code and reason (ending with CR LF), the
// line (0 when the file could not be read) and the text of that line.
struct XmlParseError : std::runtime_error {
    XmlParseError(int code, std::string reason, int line, std::string sourceText);
    int code;
    std::string reason;
    int line;
    std::string sourceText;
};

struct XmlLoadOptions {
    bool preserveWhiteSpace = true; // false drops white-space-only text between elements
    bool prohibitDtd = false;       // true refuses a document with a DOCTYPE
};

// An XML document. Loading never reads anything but the given file or text: no external DTD,
// no external entity, no network. Entities declared in the document itself are expanded, up
// to a fixed budget, so that a document built to explode ("billion laughs") is refused.
class XmlDocument {
public:
    XmlDocument(); // an empty document, ready for a root element
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    static XmlDocument LoadFile(const std::filesystem::path& path, XmlLoadOptions options = {});
    static XmlDocument LoadText(std::string_view text, XmlLoadOptions options = {});
    // The version of the XML library in use, e.g. "2.9.14".
    static std::string Version();

    // The document node: select from it, or add the root element to it.
    XmlNode Node() const;
    // The root element, or a null node.
    XmlNode Root() const;

    // The document as UTF-8 text with an XML declaration, nothing re-indented.
    std::string ToText() const;
    // Writes ToText() to path, replacing the file in one step.
    void Save(const std::filesystem::path& path) const;
    XmlDocument Clone() const;

    // The node `find` gives for the key, remembered until the document next changes through
    // any of its nodes: for lookups asked over and over of a document that seldom changes.
    XmlNode Remembered(std::string_view key, const std::function<XmlNode()>& find) const;
    // Drops the remembered lookups now, as a change would (frees the memory of their keys).
    void ForgetRemembered();

    _xmlDoc* Raw() const { return m_doc.get(); }

private:
    struct Free {
        void operator()(_xmlDoc* doc) const;
    };
    explicit XmlDocument(_xmlDoc* doc);

    std::unique_ptr<_xmlDoc, Free> m_doc;
    std::unique_ptr<XmlDetail::DocumentState> m_state;
};
