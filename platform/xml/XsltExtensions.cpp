/*
 * Turns XSLT values into text and keeps the table through which style sheets reach C++ functions.
 * CallExtension looks functions up here by namespace URI and local name on each call, so what
 * Register stores must stay in place while a transformation runs.
 */
#include "platform/xml/XsltExtensions.h"

#include "platform/xml/XmlLibrary.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

std::string NumberText(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Whole numbers below 1e15 go through an integer, so 3.0 gives "3" and negative zero gives "0"
    // without a sign; 0.5 falls through to to_chars, which never writes an exponent here.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    return std::string(buffer.data(), error == std::errc() ? end : buffer.data());
}

} // namespace

std::string XsltText(const XsltValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* number = std::get_if<double>(&value))
        return NumberText(*number);
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag ? "true" : "false";
    const auto& nodes = std::get<std::vector<XmlNode>>(value);
    return nodes.empty() ? std::string() : nodes.front().Text();
}

std::string XsltText(std::span<const XsltValue> arguments, std::size_t index) {
    return index < arguments.size() ? XsltText(arguments[index]) : std::string();
}

void XsltExtensions::Register(std::string namespaceUri, std::string name, XsltFunction function) {
    // Registering the same pair again replaces the earlier function.
    m_functions[{std::move(namespaceUri), std::move(name)}] = std::move(function);
}

const XsltFunction* XsltExtensions::Find(const std::string& namespaceUri,
                                         const std::string& name) const {
    auto it = m_functions.find({namespaceUri, name});
    return it == m_functions.end() ? nullptr : &it->second;
}
