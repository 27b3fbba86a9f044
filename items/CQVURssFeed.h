#pragma once

#include "items/CQVUItemBase.h"
#include "items/UserItemServices.h"

// The "RSS Feed" user item: a box on a custom page with the latest entries of a news feed,
// read by the build (the hosted feed script that pages once called is gone), then a link to
// the feed itself. A feed that cannot be read leaves the box with the link alone and a
// warning in the build log.
class CQVURssFeed : public CQVUItemBase {
public:
    explicit CQVURssFeed(UserItemServices services) : m_services(std::move(services)) {}

    int32_t ContentType(XmlNode) override { return 11; }
    std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                  const std::string& enclosureTag) override;

    // The entry list of the feed at url, at most maximum entries, in the box's format ("Links",
    // "Summary" or "Full"); "" with a warning through report when it cannot be read, and ""
    // without a fetcher (outside a build).
    static std::string ReadEntries(const decltype(UserItemServices::FetchFeed)& fetch,
                                   const decltype(UserItemServices::ReportError)& report,
                                   const std::string& url, int32_t maximum,
                                   const std::string& format);

private:
    UserItemServices m_services;
};
