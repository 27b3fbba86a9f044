#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads the entries of a news feed fetched during a build: RSS 2.0 (and the older RDF form)
// and Atom, in the feed's own order (newest first by convention). The feed comes from another
// site, so it is parsed with no DTD, no entities and no network, and what it holds reaches the
// page only as escaped text and http or https links.
class CQVURssFeedReader {
public:
    struct Entry {
        std::string Title;
        std::string Link;    // "" unless an http or https address
        std::string Summary; // plain text: RSS "description", Atom "summary"
        std::string Content; // plain text: RSS "content:encoded", Atom "content"
    };

    // The entries, or nothing (with the reason in error) when the text is no feed.
    static std::optional<std::vector<Entry>> Parse(std::string_view xml, std::string& error);
    // "<ul class="feed-entries">" with one "<li>" per entry, at most maximum of them; "" when
    // there are none to write. The box's format (any letter case) says what an entry shows
    // after its link: "summary" its summary, "full" its whole text, each in a
    // "<div class="feed-text">"; any other format the link alone. Either text stands in for
    // the other when an entry has only one.
    static std::string EntriesHtml(const std::vector<Entry>& entries, int32_t maximum,
                                   std::string_view format = "links");
};
