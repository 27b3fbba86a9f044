#pragma once

#include "platform/xml/XmlNode.h"

#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A value passed to or returned by an extension function: a text, a number, a boolean or a
// node-set (nodes of a document that lives at least as long as the transformation).
using XsltValue = std::variant<std::string, double, bool, std::vector<XmlNode>>;

// An XPath argument's string value, as string() gives it: a node-set gives the text of its
// first node, a number its XPath form.
std::string XsltText(const XsltValue& value);
// The string value of argument index, "" when the call gave fewer arguments.
std::string XsltText(std::span<const XsltValue> arguments, std::size_t index);

// A C++ function that style sheets call as prefix:name(...) with the prefix bound to its
// namespace. An exception it throws stops the transformation, and its message is reported.
using XsltFunction = std::function<XsltValue(std::span<const XsltValue> arguments)>;

// The extension functions of one transformation, by namespace URI and local name.
class XsltExtensions {
public:
    void Register(std::string namespaceUri, std::string name, XsltFunction function);
    const XsltFunction* Find(const std::string& namespaceUri, const std::string& name) const;
    const std::map<std::pair<std::string, std::string>, XsltFunction>& Functions() const {
        return m_functions;
    }
    // When any are given, document() reads files inside these folders only.
    void AddReadableFolder(std::filesystem::path folder) {
        m_readableFolders.push_back(std::move(folder));
    }
    const std::vector<std::filesystem::path>& ReadableFolders() const { return m_readableFolders; }

private:
    std::map<std::pair<std::string, std::string>, XsltFunction> m_functions;
    std::vector<std::filesystem::path> m_readableFolders;
};

// An object whose members style sheets may call (the site document registers itself this
// way): it adds its functions under the namespace it is given.
class XsltExtensionObject {
public:
    virtual ~XsltExtensionObject() = default;
    virtual void RegisterMembers(XsltExtensions& extensions,
                                 const std::string& namespaceUri) const = 0;
};
