#include "items/CQVURssFeed.h"

#include "foundation/CStrings.h"
#include "items/CQVURssFeedReader.h"
#include "platform/base/QVError.h"
#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"

#include <charconv>

namespace {

constexpr const char* Source = "CQVURssFeed.GetSubPageContent";

// The entry count as the dialog writes it (digits only); error 13 for anything else, an empty
// value included.
int32_t EntryCount(const std::string& text) {
    const std::string_view trimmed = CStrings::Trim(text);
    int32_t value = 0;
    const auto [end, error] =
        std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size())
        throw QVError(13, "Type mismatch: max-entries \"" + text + "\" is not a whole number",
                      Source);
    return value;
}

std::string ChildOr(XmlNode item, const char* name, const char* fallback) {
    XmlNode child = item.FirstChildElement(name);
    return child ? child.Text() : std::string(fallback);
}

} // namespace

std::string CQVURssFeed::GetSubPageContent(XmlNode item, CScriptPage& page, const std::string&) {
    const std::string title = CStrings().HTMLText(XmlDoc::ChildText(item, "title"));
    const std::string url = XmlDoc::ChildText(item, "url");
    const int32_t maximum = EntryCount(ChildOr(item, "max-entries", "5"));
    const std::string prefix =
        ChildOr(item, "show-title", "0") != "0" ? "<h2>" + title + "</h2>" : std::string();
    return page.FeedBox(url, XmlDoc::ChildText(item, "user-class"), prefix,
                        ReadEntries(m_services.FetchFeed, m_services.ReportError, url, maximum,
                                    XmlDoc::ChildText(item, "format")));
}

std::string CQVURssFeed::ReadEntries(const decltype(UserItemServices::FetchFeed)& fetch,
                                     const decltype(UserItemServices::ReportError)& report,
                                     const std::string& url, int32_t maximum,
                                     const std::string& format) {
    if (!fetch || maximum <= 0)
        return {};
    auto warn = [&](const std::string& why) {
        if (report)
            report(1, "Unable to read the RSS feed '" + url + "': " + why);
    };
    std::string error;
    const std::optional<std::string> text = fetch(url, error);
    if (!text) {
        warn(error);
        return {};
    }
    const auto entries = CQVURssFeedReader::Parse(*text, error);
    if (!entries) {
        warn(error);
        return {};
    }
    return CQVURssFeedReader::EntriesHtml(*entries, maximum, format);
}
