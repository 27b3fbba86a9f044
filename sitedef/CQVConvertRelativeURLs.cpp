/*
 * Copies HTML from left to right and changes only what stands inside tags. Convert copies text up
 * to and including each "<", then walks the tag piece by piece: AttributeAt recognises a link
 * attribute, NeedsPrefix decides about its value, and the rest is copied unchanged. Each branch
 * appends exactly what it steps over, so apart from the added "../" the output equals the input.
 */
#include "sitedef/CQVConvertRelativeURLs.h"

#include "sitedef/SdfText.h"

namespace {

bool NeedsPrefix(std::string_view value) {
    if (value.empty() || value.front() == '#' || value.front() == '/') {
        return false;
    }
    // Each scheme below ends in a colon, so a value without one needs no comparison.
    if (value.find(':') == std::string_view::npos) {
        return true;
    }
    for (const char* scheme : {"http:", "https:", "ftp:", "ftps:", "mailto:", "javascript:"}) {
        if (SdfText::StartsWithNoCase(value, scheme)) {
            return false;
        }
    }
    // A colon outside a listed scheme, as in "notes:1.htm", leaves the value relative.
    return true;
}

// At pos stands ` href="` or ` src="` (any letter case): the length up to the opening quote.
size_t AttributeAt(std::string_view html, size_t pos) {
    if (html[pos] != ' ' || pos + 1 == html.size()) {
        return 0;
    }
    // Most spaces start neither name.
    const char first = static_cast<char>(html[pos + 1] | 0x20);
    if (first != 'h' && first != 's') {
        return 0;
    }
    for (std::string_view name : {std::string_view("href=\""), std::string_view("src=\"")}) {
        if (SdfText::StartsWithNoCase(html.substr(pos + 1), name)) {
            // The 1 counts the space: 7 for href, 6 for src.
            return 1 + name.size();
        }
    }
    return 0;
}

} // namespace

std::string CQVConvertRelativeURLs::Convert(std::string_view html) {
    std::string out;
    out.reserve(html.size() + html.size() / 16);
    size_t pos = 0;
    while (pos < html.size()) {
        size_t open = html.find('<', pos);
        if (open == std::string_view::npos) {
            break;
        }
        out.append(html.substr(pos, open + 1 - pos));
        pos = open + 1;
        // Inside the tag: up to the first ">" that is not inside a quoted value.
        while (pos < html.size() && html[pos] != '>') {
            if (size_t length = AttributeAt(html, pos)) {
                size_t valueStart = pos + length;
                size_t valueEnd = html.find('"', valueStart);
                // No quote follows to the end of the text, so the outer loop copies the rest
                // unchanged.
                if (valueEnd == std::string_view::npos) {
                    break;
                }
                out.append(html.substr(pos, length));
                std::string_view value = html.substr(valueStart, valueEnd - valueStart);
                if (NeedsPrefix(value)) {
                    out += "../";
                }
                out.append(value);
                out += '"';
                pos = valueEnd + 1;
            } else if (html[pos] == '"') {
                // Another attribute's quoted value is copied whole, so a ">" or href inside it is
                // not taken for markup.
                size_t close = html.find('"', pos + 1);
                size_t end = close == std::string_view::npos ? html.size() : close + 1;
                out.append(html.substr(pos, end - pos));
                pos = end;
            } else if (html[pos] == ' ') {
                out += html[pos++];
            } else {
                // Up to the next space, quote or end of the tag, copied at once.
                size_t next = pos + 1;
                while (next < html.size() && html[next] != ' ' && html[next] != '"' &&
                       html[next] != '>')
                    ++next;
                out.append(html.substr(pos, next - pos));
                pos = next;
            }
        }
    }
    out.append(html.substr(pos));
    return out;
}
