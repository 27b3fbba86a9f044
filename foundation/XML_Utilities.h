#pragma once

#include "platform/xml/XmlDocument.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The program's uniform way to load, query and build XML documents. The load procedures turn
// every failure into error -1 whose source is the procedure's name and whose description
// names the file; the others pass the document model's errors on unchanged.
namespace XML_Utilities {

void XML_AddAttribute(XmlNode node, std::string_view name, std::string_view value);
XmlNode XML_AddElement(XmlNode parent, std::string_view name, std::string_view text);

// The text of the first node xpath selects from node, or defaultValue when none is selected.
std::string XML_GetText(XmlNode node, std::string_view xpath, std::string_view defaultValue);
// As XML_GetText with every bare LF of a found text made CR LF.
std::string XML_GetMultilineText(XmlNode node, std::string_view xpath,
                                 std::string_view defaultValue);
// The found node's own text and CDATA children joined (not deeper elements' text);
// defaultValue when nothing is found or the result is empty.
std::string XML_GetInnerText(XmlNode node, std::string_view xpath, std::string_view defaultValue);

std::string XML_GetAttribute(XmlNode element, std::string_view name, std::string_view defaultValue);

// White space kept, a DOCTYPE allowed. External DTDs and entities are never read, whatever
// resolveExternals says: a document cannot make the program read other files or the network.
XmlDocument XML_LoadFile(const std::filesystem::path& path, bool resolveExternals);
// White space between elements dropped, a DOCTYPE refused.
XmlDocument XML_LoadString(std::string_view xmlText);

// Removes the first node xpath selects from parent, which must be its child; false when
// nothing is selected.
bool XML_RemoveNode(XmlNode parent, std::string_view xpath);

// name="value" with nothing escaped (callers pass names with a leading blank: " id").
std::string XML_Attribute(std::string_view name, std::string_view value);
// The text as an XPath string literal that compares equal to it.
std::string XML_QuoteXPath(std::string_view text);

// Appends <v t="name">value</v> through the builder's Element (which encodes the value when
// the builder is set to); nothing when value is empty.
template <typename StringBuilder>
void XML_WriteValue(StringBuilder& builder, std::string_view name, std::string_view value) {
    if (!value.empty())
        builder.Element("v", value, "t=\"" + std::string(name) + "\"");
}

} // namespace XML_Utilities
