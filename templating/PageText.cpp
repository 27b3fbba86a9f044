#include "templating/PageText.h"

#include "foundation/CStrings.h"

#include <strings.h>

namespace PageText {

std::string FormatUserText(std::string_view text, std::string_view tagClose) {
    if (text.empty()) {
        return {};
    }
    bool hasMarkup = text.find('<') != std::string_view::npos;
    if (text.find('\\') != std::string_view::npos) {
        return CStrings().MemoToHTML(text, hasMarkup, tagClose);
    }
    if (text.find('\r') == std::string_view::npos || hasMarkup) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '\n') {
            continue;
        }
        if (c == '\r') {
            result += "\r\n<br";
            result += tagClose;
        } else {
            result += c;
        }
    }
    return result;
}

std::string GetCanonicalUrl(const std::string& baseUrl, const std::string& pagePart) {
    if (baseUrl.empty()) {
        return {};
    }
    if (strcasecmp(pagePart.c_str(), "main.htm") == 0 ||
        strcasecmp(pagePart.c_str(), "index.htm") == 0) {
        return baseUrl;
    }
    return baseUrl + pagePart;
}

} // namespace PageText
