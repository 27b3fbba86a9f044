// A news feed is another site's text, read while the site is built: whatever it holds, reading
// it never crashes, its links are http or https addresses or none, and the list written from it
// holds no markup but the list's own (no element, attribute or script of the feed's).
#include "items/CQVURssFeedReader.h"

#include <libxml/xmlerror.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool IsWebLink(std::string_view link) {
    std::string start(link.substr(0, 8));
    for (char& c : start)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return StartsWith(start, "http://") || StartsWith(start, "https://");
}

// Every "<" of the list starts one of its own tags, and every quote closes an href.
void CheckListMarkup(std::string_view html) {
    static constexpr std::string_view tags[] = {
        "<ul class=\"feed-entries\">", "</ul>", "<li>", "</li>", "<a href=\"", "</a>"};
    for (std::size_t at = html.find('<'); at != std::string_view::npos;
         at = html.find('<', at + 1)) {
        bool known = false;
        for (std::string_view tag : tags)
            known = known || StartsWith(html.substr(at), tag);
        if (!known)
            std::abort();
        if (StartsWith(html.substr(at), "<a href=\"")) {
            const std::size_t value = at + 9;
            const std::size_t close = html.find('"', value);
            if (close == std::string_view::npos || html.substr(close, 2) != "\">")
                std::abort();
            const std::string_view link = html.substr(value, close - value);
            if (!IsWebLink(link))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto entries = CQVURssFeedReader::Parse(xml, error);
    xmlResetLastError();
    if (!entries)
        return 0;
    for (const CQVURssFeedReader::Entry& entry : *entries)
        if (!entry.Link.empty() && !IsWebLink(entry.Link))
            std::abort();
    CheckListMarkup(CQVURssFeedReader::EntriesHtml(*entries, 1000));
    return 0;
}
