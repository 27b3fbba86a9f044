/*
 * Wraps the XML document model in small procedures for adding, finding, loading and removing
 * nodes, and adds two that only build strings. The readers share one pattern: select a node or
 * attribute, then fall back on the caller's default, though they differ in what counts as missing.
 * Both loaders turn parser and other standard exceptions into one QVError form. No state is kept
 * between calls.
 */
#include "foundation/XML_Utilities.h"

#include "foundation/CStrings.h"
#include "platform/base/QVError.h"

namespace {

[[noreturn]] void RaiseLoadError(const char* source, const std::string& description,
                                 const std::string& suffix) {
    throw QVError(QVErrorNumber::General, description + "\r\n" + suffix, source);
}

std::string ParseErrorText(const XmlParseError& e) {
    return e.reason + " at line " + std::to_string(e.line) + " near " + e.sourceText;
}

} // namespace

void XML_Utilities::XML_AddAttribute(XmlNode node, std::string_view name, std::string_view value) {
    node.SetAttribute(name, value);
}

XmlNode XML_Utilities::XML_AddElement(XmlNode parent, std::string_view name,
                                      std::string_view text) {
    return parent.AddElement(name, text);
}

std::string XML_Utilities::XML_GetText(XmlNode node, std::string_view xpath,
                                       std::string_view defaultValue) {
    XmlNode found = node.SelectSingleNode(xpath);
    // The default stands in only for a node that was not found; a found node without text gives an
    // empty string.
    return found ? found.Text() : std::string(defaultValue);
}

std::string XML_Utilities::XML_GetMultilineText(XmlNode node, std::string_view xpath,
                                                std::string_view defaultValue) {
    XmlNode found = node.SelectSingleNode(xpath);
    if (!found)
        return std::string(defaultValue);
    return CStrings::CrLf(found.Text());
}

std::string XML_Utilities::XML_GetInnerText(XmlNode node, std::string_view xpath,
                                            std::string_view defaultValue) {
    XmlNode found = node.SelectSingleNode(xpath);
    std::string text;
    if (found)
        for (const XmlNode& child : found.Children())
            if (child.NodeType() == XmlNode::TextNode || child.NodeType() == XmlNode::CDataNode)
                text += child.Text();
    // A found node whose direct text is empty also gives the default, unlike in XML_GetText. An
    // element holding "x", a child element and "z" gives "xz".
    return text.empty() ? std::string(defaultValue) : text;
}

std::string XML_Utilities::XML_GetAttribute(XmlNode element, std::string_view name,
                                            std::string_view defaultValue) {
    return element.Attribute(name).value_or(std::string(defaultValue));
}

XmlDocument XML_Utilities::XML_LoadFile(const std::filesystem::path& path,
                                        bool /*resolveExternals*/) {
    try {
        return XmlDocument::LoadFile(path, {.preserveWhiteSpace = true, .prohibitDtd = false});
    } catch (const XmlParseError& e) {
        // The parse error has its own handler because it knows the line and the text near the
        // fault; the general handler below has only what().
        RaiseLoadError("XML_LoadFile", ParseErrorText(e),
                       "Error loading document \r\n" + path.string() + "\r\n");
    } catch (const std::exception& e) {
        RaiseLoadError("XML_LoadFile", e.what(),
                       "Error loading document \r\n" + path.string() + "\r\n");
    }
}

XmlDocument XML_Utilities::XML_LoadString(std::string_view xmlText) {
    try {
        return XmlDocument::LoadText(xmlText, {.preserveWhiteSpace = false, .prohibitDtd = true});
    } catch (const XmlParseError& e) {
        RaiseLoadError("XML_LoadString", ParseErrorText(e), "Error loading XML \r\n");
    } catch (const std::exception& e) {
        RaiseLoadError("XML_LoadString", e.what(), "Error loading XML \r\n");
    }
}

bool XML_Utilities::XML_RemoveNode(XmlNode parent, std::string_view xpath) {
    XmlNode found = parent.SelectSingleNode(xpath);
    if (!found)
        return false;
    parent.RemoveChild(found);
    return true;
}

std::string XML_Utilities::XML_Attribute(std::string_view name, std::string_view value) {
    return std::string(name) + "=\"" + std::string(value) + "\"";
}

// XPath 1.0 literals have no escape character, so the quote mark must be one that the text does
// not contain. Text holding both kinds is split at its apostrophes: it's "x" becomes concat('it',
// "'", 's "x"').
std::string XML_Utilities::XML_QuoteXPath(std::string_view text) {
    if (text.find('\'') == std::string_view::npos)
        return "'" + std::string(text) + "'";
    if (text.find('"') == std::string_view::npos)
        return "\"" + std::string(text) + "\"";
    // Both kinds of quote: join the pieces between apostrophes with literal apostrophes.
    std::string result = "concat(";
    bool first = true;
    auto add = [&](const std::string& literal) {
        if (!first)
            result += ", ";
        result += literal;
        first = false;
    };
    std::size_t start = 0;
    while (true) {
        std::size_t apostrophe = text.find('\'', start);
        // Without a further apostrophe the count is npos - start, which is still more than what is
        // left, so substr cuts it to the rest of the text.
        std::string_view piece = text.substr(start, apostrophe - start);
        // Skipping empty pieces cannot leave concat with fewer than the two arguments it needs:
        // the text holds an apostrophe, and its double quote lies in some piece that is not empty.
        if (!piece.empty())
            add("'" + std::string(piece) + "'");
        if (apostrophe == std::string_view::npos)
            break;
        add("\"'\"");
        start = apostrophe + 1;
    }
    return result + ")";
}
