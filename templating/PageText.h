#pragma once

#include <string>
#include <string_view>

// Free texts made ready for pages.
namespace PageText {

// Text the user typed into the site definition: plain text gets visible line breaks
// (tagClose ends the break element), text holding markup keeps its own, and a backslash makes
// the next character literal.
std::string FormatUserText(std::string_view text, std::string_view tagClose);

// The canonical address of a page: empty without a base URL, the base URL alone for the main
// page ("main.htm" or "index.htm", in any case), otherwise the base URL and the page part.
std::string GetCanonicalUrl(const std::string& baseUrl, const std::string& pagePart);

} // namespace PageText
