/*
 * Compiles style sheets with libxslt and runs them on documents, letting XPath expressions call
 * C++ functions. Transform builds a new context for each run, hangs a CallState on its _private
 * pointer and gives libxslt two callbacks, CallExtension and CheckRead, which find the run's
 * extensions through that pointer. Values cross the border in FromXPath and ToXPath. An
 * extension's exception must not pass through the C library, so its message waits in CallState
 * until libxslt has returned and Transform throws it as an XsltError.
 */
#include "platform/xml/XsltStylesheet.h"

#include "platform/xml/XmlLibrary.h"

#include <libxml/xpathInternals.h>
#include <libxslt/extensions.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

// State of one run, living on Transform's stack. extensions may be null; error keeps the message
// of the first extension call that failed and is empty while none has.
struct CallState {
    const XsltExtensions* extensions = nullptr;
    std::string error;
};

XsltValue FromXPath(xmlXPathObjectPtr object) {
    switch (object->type) {
    case XPATH_NODESET:
    case XPATH_XSLT_TREE: {
        std::vector<XmlNode> nodes;
        // libxml2 may represent an empty node-set by a null pointer; that gives an empty vector.
        if (xmlNodeSetPtr set = object->nodesetval; set != nullptr)
            for (int i = 0; i < set->nodeNr; ++i)
                nodes.emplace_back(set->nodeTab[i]);
        return nodes;
    }
    case XPATH_NUMBER:
        return object->floatval;
    case XPATH_BOOLEAN:
        return object->boolval != 0;
    case XPATH_STRING:
        return XmlDetail::Text(object->stringval);
    default: {
        // The cast allocates its text, so it is copied into a std::string and then freed here.
        xmlChar* text = xmlXPathCastToString(object);
        std::string result = XmlDetail::Text(text);
        xmlFree(text);
        return result;
    }
    }
}

// Makes a new XPath object that the caller owns; CallExtension passes it on to the parser's stack.
// Adding to a node-set skips a node it already holds, so duplicates in the vector collapse.
xmlXPathObjectPtr ToXPath(const XsltValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return xmlXPathNewString(XmlDetail::Chars(*text));
    if (const auto* number = std::get_if<double>(&value))
        return xmlXPathNewFloat(*number);
    if (const auto* flag = std::get_if<bool>(&value))
        return xmlXPathNewBoolean(*flag ? 1 : 0);
    xmlXPathObjectPtr set = xmlXPathNewNodeSet(nullptr);
    for (const XmlNode& node : std::get<std::vector<XmlNode>>(value))
        xmlXPathNodeSetAdd(set->nodesetval, node.Raw());
    return set;
}

// Called by libxslt for every registered extension function; exceptions stop here.
void CallExtension(xmlXPathParserContextPtr parser, int argumentCount) {
    xsltTransformContextPtr transform = xsltXPathGetTransformContext(parser);
    auto* state = static_cast<CallState*>(transform->_private);
    // This one callback serves all registered functions, so the name being called has to come from
    // the parser's context.
    std::string uri = XmlDetail::Text(parser->context->functionURI);
    std::string name = XmlDetail::Text(parser->context->function);
    std::vector<XsltValue> arguments(static_cast<std::size_t>(argumentCount));
    // The last argument is on top of the stack: with three arguments the first pop fills index 2
    // and the last fills index 0.
    for (int i = argumentCount - 1; i >= 0; --i) {
        xmlXPathObjectPtr argument = valuePop(parser);
        if (argument == nullptr) {
            xmlXPathSetError(parser, XPATH_STACK_ERROR);
            return;
        }
        arguments[static_cast<std::size_t>(i)] = FromXPath(argument);
        xmlXPathFreeObject(argument);
    }
    try {
        // libxml2 remembers the function found for a compiled expression, so this is also
        // reached by later runs of the style sheet that registered nothing.
        const XsltFunction* function =
            state->extensions != nullptr ? state->extensions->Find(uri, name) : nullptr;
        if (function == nullptr)
            throw XsltError("Unknown extension function {" + uri + "}" + name);
        valuePush(parser, ToXPath((*function)(arguments)));
    } catch (const std::exception& e) {
        // Later failures may only follow from the first one, so its message is kept.
        if (state->error.empty())
            state->error = e.what();
        // Tells libxslt to end the run; the XPath error set next ends only the current expression.
        transform->state = XSLT_STATE_STOPPED;
        xmlXPathSetError(parser, XPATH_EXPR_ERROR);
        // The failed call still leaves one value on the stack, as a successful one does.
        valuePush(parser, xmlXPathNewString(XmlDetail::Chars(std::string())));
    }
}

// Lets a unique_ptr release a C library object through its own free function, which is a template
// argument, so the deleter holds no data.
template <typename T, void (*FreeFunction)(T*)>
struct Deleter {
    void operator()(T* pointer) const { FreeFunction(pointer); }
};
using TransformContext =
    std::unique_ptr<xsltTransformContext, Deleter<xsltTransformContext, xsltFreeTransformContext>>;
using SecurityPrefs =
    std::unique_ptr<xsltSecurityPrefs, Deleter<xsltSecurityPrefs, xsltFreeSecurityPrefs>>;
using Document = std::unique_ptr<xmlDoc, Deleter<xmlDoc, xmlFreeDoc>>;

// The path a file URI or name stands for, without its "file://" scheme.
std::string LocalPath(const char* value) {
    std::string path = value == nullptr ? std::string() : value;
    if (path.rfind("file://", 0) == 0)
        path.erase(0, 7);
    return path;
}

// Both paths are made canonical first, so ".." and links are resolved before they are compared. A
// path that cannot be resolved counts as outside.
bool Inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code ec;
    auto root = std::filesystem::weakly_canonical(folder, ec);
    if (ec || root.empty())
        return false;
    auto real = std::filesystem::weakly_canonical(file, ec);
    if (ec)
        return false;
    // Compares whole path components, not characters: "/srv/data" holds "/srv/data/a.xml" but not
    // "/srv/database/a.xml". The file is inside when every component of the folder was matched.
    auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    (void)fileAt;
    return rootEnd == root.end();
}

// document() of a transformation whose extensions name readable folders reads only there.
int CheckRead(xsltSecurityPrefsPtr, xsltTransformContextPtr context, const char* value) {
    // The answer 1 lets the read go ahead and 0 refuses it. Without extensions or readable folders
    // there is no limit to apply.
    auto* state = context == nullptr ? nullptr : static_cast<CallState*>(context->_private);
    if (state == nullptr || state->extensions == nullptr ||
        state->extensions->ReadableFolders().empty())
        return 1;
    std::filesystem::path file = LocalPath(value);
    for (const auto& folder : state->extensions->ReadableFolders())
        if (Inside(file, folder))
            return 1;
    return 0;
}

SecurityPrefs ForbidWritingAndNetwork() {
    SecurityPrefs prefs(xsltNewSecurityPrefs());
    for (xsltSecurityOption option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                      XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_READ_FILE, CheckRead);
    return prefs;
}

std::string Serialize(xmlDocPtr result, xsltStylesheetPtr style) {
    // No encoder is given, so the bytes stay UTF-8 whatever encoding xsl:output names. The content
    // belongs to the buffer and must be copied before the close.
    xmlOutputBufferPtr buffer = xmlAllocOutputBuffer(nullptr);
    xsltSaveResultTo(buffer, result, style);
    std::string text(reinterpret_cast<const char*>(xmlOutputBufferGetContent(buffer)),
                     xmlOutputBufferGetSize(buffer));
    xmlOutputBufferClose(buffer);
    return text;
}

} // namespace

void XsltStylesheet::Free::operator()(_xsltStylesheet* style) const {
    // Also frees the document copy that Compile handed over to the style sheet.
    xsltFreeStylesheet(style);
}

XsltStylesheet::XsltStylesheet(_xsltStylesheet* style) : m_style(style) {}
XsltStylesheet::~XsltStylesheet() = default;
XsltStylesheet::XsltStylesheet(XsltStylesheet&&) noexcept = default;
XsltStylesheet& XsltStylesheet::operator=(XsltStylesheet&&) noexcept = default;

std::string XsltStylesheet::Version() {
    // As digits: major * 10000 + minor * 100 + release.
    const int number = xsltLibxsltVersion;
    // For 10135 this gives 10135 / 10000 = 1, 101 % 100 = 1 and 10135 % 100 = 35, so "1.1.35".
    return std::to_string(number / 10000) + "." + std::to_string(number / 100 % 100) + "." +
           std::to_string(number % 100);
}

XsltStylesheet XsltStylesheet::Compile(const XmlDocument& styleSheet) {
    XmlDetail::Init();
    XmlDetail::ErrorCollector errors;
    // libxslt takes over the document it compiles and may change its tree, so it gets a deep copy
    // of its own.
    xmlDocPtr copy = xmlCopyDoc(styleSheet.Raw(), 1);
    xsltStylesheetPtr style = copy != nullptr ? xsltParseStylesheetDoc(copy) : nullptr;
    if (style == nullptr) {
        xmlFreeDoc(copy); // not taken over when compiling fails
        std::string messages = errors.Messages();
        throw XsltError(messages.empty() ? "The document is not a valid XSLT style sheet."
                                         : messages);
    }
    // Owned from here on, so the throw below frees the style sheet too.
    XsltStylesheet compiled(style);
    // libxslt can return a style sheet and still have counted errors in it; that is a failed
    // compile as well.
    if (style->errors > 0)
        throw XsltError(errors.Messages());
    return compiled;
}

std::string XsltStylesheet::Transform(const XmlDocument& input,
                                      const XsltExtensions* extensions) const {
    XmlDetail::Init();
    XmlDetail::ErrorCollector errors;
    // xsl:strip-space removes white space from the source tree itself: work on a copy then.
    std::optional<XmlDocument> copy;
    xmlDocPtr source = input.Raw();
    if (m_style->stripSpaces != nullptr || m_style->stripAll != 0) {
        copy = input.Clone();
        source = copy->Raw();
    }
    TransformContext context(xsltNewTransformContext(m_style.get(), source));
    if (!context)
        throw XsltError("Out of memory");
    // Applies to documents loaded during the run. It replaces libxslt's default options, which
    // include XML_PARSE_NOENT, so entity references are not substituted.
    xsltSetCtxtParseOptions(context.get(),
                            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    SecurityPrefs prefs = ForbidWritingAndNetwork();
    // The context keeps only the pointer, so prefs must live until the style sheet has been
    // applied.
    xsltSetCtxtSecurityPrefs(prefs.get(), context.get());
    CallState state;
    state.extensions = extensions;
    // Has to be set before the run starts, since both callbacks read it.
    context->_private = &state;
    // The map's key is URI first, name second, while libxslt wants the name first.
    if (extensions != nullptr)
        for (const auto& [key, function] : extensions->Functions())
            xsltRegisterExtFunction(context.get(), XmlDetail::Chars(key.second),
                                    XmlDetail::Chars(key.first), CallExtension);
    Document result(
        xsltApplyStylesheetUser(m_style.get(), source, nullptr, nullptr, nullptr, context.get()));
    // Looked at first, because the extension's own message says more than the stop it caused.
    if (!state.error.empty())
        throw XsltError(state.error);
    // A result tree can exist even though the run failed or was stopped, so the state is checked
    // as well.
    if (!result || context->state == XSLT_STATE_ERROR || context->state == XSLT_STATE_STOPPED) {
        std::string messages = errors.Messages();
        throw XsltError(messages.empty() ? "The transformation failed." : messages);
    }
    return Serialize(result.get(), m_style.get());
}
