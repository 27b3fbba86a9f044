#pragma once

#include "foundation/FindAndReplace.h"
#include "foundation/HtmlLinks.h"
#include "narrative/ICitationHost.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct BuildSettings;

// The build's source numbers and their source pages: a footnote asks for the link of a source
// while the person pages are written, and that first request gives the source its place on a
// source page ("s1", "s2", ...) in the order the sources are first cited. Also the two text
// filters of footnotes and source pages: web addresses made links, e-mail addresses hidden.
class CQVSourceLinks : public ICitationHost {
public:
    struct Settings {
        // Source pages are made (sources, citations and citation source numbers all shown).
        bool SourcePagesOn = false;
        bool ShowCitationSourceNumbers = false;
        bool TruncateLongURLs = false;
        // At least 1.
        int32_t SourcesPerPage = 1;
        LinkSettings Links;

        static Settings From(const BuildSettings& build);
    };
    struct Services {
        std::function<void(const std::string&)> LogError;
        std::function<std::string(const std::string&)> FormatMemo;
    };

    CQVSourceLinks(Settings settings, Services services);

    // ICitationHost
    void LogError(const std::string& text) override;
    std::string Source_FixURL(const std::string& text) override;
    std::string Source_Link(int32_t sourceID) override;
    std::string Source_SuppressEMail(const std::string& text) override;
    std::string FormatMemo(const std::string& text) override;

    // The source page of the source, giving it one on its first call; 0 for numbers below 1.
    int32_t SourcePage_Assign(int32_t sourceID);
    // In a process that writes pages for the build's main process: a source's page is not
    // given here but stands in links as token, the source number and "z", and each citation
    // goes to cited (the main process gives the pages in the order of the citations).
    void SetDeferred(std::string token, std::function<void(int32_t sourceID)> cited) {
        m_token = std::move(token);
        m_cited = std::move(cited);
    }
    // The number of source pages given out so far.
    int32_t PageCount() const { return m_pageCount; }
    // The sources of each page, by page number from 1, each page's in ascending source number.
    std::vector<std::vector<int32_t>> SourcesByPage() const;
    const Settings& GetSettings() const { return m_settings; }

private:
    // The link text of an address, shortened when the site asks for it.
    std::string LinkText(const std::string& url) const;

    Settings m_settings;
    Services m_services;
    // Source numbers come from the project and may be anywhere up to the largest Long, so the
    // pages are kept by number rather than in a table as long as the largest number.
    std::map<int32_t, int32_t> m_pageOf;
    int32_t m_pageCount = 0;
    int32_t m_onPage = 0;
    FindAndReplace m_urls;
    FindAndReplace m_emails;
    std::string m_token;
    std::function<void(int32_t)> m_cited;
};
