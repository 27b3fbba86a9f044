/*
 * Compiles a style sheet document, applies it to an XML document and returns the result as text.
 * Compiling comes first, then the extension object registers its members, then the transformation
 * runs. The first two count as setting up, so an exception from either carries the set-up prefix,
 * and one thrown by the transformation itself carries the other prefix.
 */
#include "foundation/XML_Transform.h"

#include "platform/base/QVError.h"
#include "platform/xml/XsltStylesheet.h"

#include <optional>

namespace {

[[noreturn]] void Raise(const char* source, const char* stage, const std::string& description) {
    throw QVError(QVErrorNumber::General, stage + description + "\r\n", source);
}

constexpr const char* SetUpStage = "Error creating XSL processor: ";
constexpr const char* RunStage = "Error transforming XML to HTML: ";

XsltExtensions ExtensionsOf(const XsltExtensionObject* object, std::string_view name) {
    XsltExtensions extensions;
    // A null object is allowed and leaves the set empty; with the name "fmt" the members are
    // registered under "urn:fmt".
    if (object != nullptr)
        object->RegisterMembers(extensions, "urn:" + std::string(name));
    return extensions;
}

std::string Run(const char* source, const XmlDocument& document, const XsltStylesheet& style,
                const XsltExtensionObject* object, std::string_view name) {
    XsltExtensions extensions;
    try {
        extensions = ExtensionsOf(object, name);
    } catch (const std::exception& e) {
        Raise(source, SetUpStage, e.what());
    }
    try {
        return style.Transform(document, &extensions);
    } catch (const std::exception& e) {
        Raise(source, RunStage, e.what());
    }
}

} // namespace

std::string XML_Transform::XML_TransformDoc(const XmlDocument& document,
                                            const XmlDocument& styleSheet,
                                            const XsltExtensionObject* extensionObject,
                                            std::string_view extensionName) {
    constexpr const char* Source = "XML_TransformDoc";
    // Held in an optional so that it can be filled inside the try block and still be alive for
    // Run, whose own failures must not pass through this handler.
    std::optional<XsltStylesheet> style;
    try {
        style.emplace(XsltStylesheet::Compile(styleSheet));
    } catch (const std::exception& e) {
        Raise(Source, SetUpStage, e.what());
    }
    return Run(Source, document, *style, extensionObject, extensionName);
}
