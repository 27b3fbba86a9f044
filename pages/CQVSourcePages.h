#pragma once

#include "pages/LightboxTips.h"
#include "pages/PageWriterContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQVSourceLinks;
class CStringBuilder;
class CTMGCitationLoader;
class CTMGSVSource;
class IBuildContext;
class ITMGSV;

// The source pages "s1", "s2", ... (page set "Source Pages"): every source the person pages
// cited, listed on the page its first citation gave it, under the anchor its citations link
// to. Written after the person pages, which hand out the pages.
class CQVSourcePages {
public:
    // What the pages take besides the build's page context (its page object, encoding,
    // footnotes, project, sentence formatter, place loader and exhibits).
    struct Services {
        CQVSourceLinks* Links = nullptr;
        CTMGCitationLoader* CitationLoader = nullptr;
        ITMGSV* SourceDispatcher = nullptr;
        CTMGSVSource* SourceHandler = nullptr;
        // The source being formatted, for the build's formatting errors; 0 when done.
        std::function<void(int32_t)> SourceContext;
    };

    CQVSourcePages(IBuildContext& build, PageWriterContext page, Services services);
    ~CQVSourcePages();

    // Writes every source page; a stop request ends the build after the page in progress.
    void SourcePages_Make();

private:
    void SourcePage_Begin(int32_t page, int32_t pages);
    // The list entry of one source; "" when the source does not load.
    std::string SourceEntry(int32_t sourceID);
    void SourcePage_Write(const CStringBuilder& builder, const std::string& title, int32_t page,
                          int32_t pages);

    IBuildContext& m_build;
    PageWriterContext m_page;
    Services m_services;
    // Made once per run of the source pages: the writer, the site's prev/next choice and the
    // lightbox's two tooltips.
    std::unique_ptr<CGroupFile> m_file;
    bool m_prevNextLinks = false;
    LightboxTips m_lightboxTips;
};
