#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Writes HTML exactly as the XSLT "html" output method of libxml2 writes a result tree
// without indenting: text escaped as "&amp;", "&lt;" and "&gt;" with other characters kept
// as they are, attribute values quoted the same way, and the URI attributes (href, src,
// action, and name on a) percent-escaped as libxml2 escapes them. Code that writes a page
// itself must give the same bytes as a style sheet that makes the same tree.
// Element and attribute names are kept as views: they must outlive the element (the callers
// pass literals).
class HtmlWriter {
public:
    void StartElement(std::string_view name);
    // Sets an attribute of the element just started, replacing one of the same name.
    void Attribute(std::string_view name, std::string value);
    void EndElement();
    void Text(std::string_view text);
    // Text written unescaped (disable-output-escaping).
    void Raw(std::string_view text);

    std::string TakeResult() { return std::move(m_out); }

private:
    void FlushStartTag();
    void WriteAttribute(std::string_view element, std::string_view name, const std::string& value);

    std::string m_out;
    std::vector<std::string_view> m_open;
    bool m_startTagPending = false;
    std::vector<std::pair<std::string_view, std::string>> m_attributes;
};
