#pragma once

#include "pages/PageWriterContext.h"

#include <memory>
#include <string>

class CGroupFile;
class CQVDFile;
class IBuildContext;

// The interactive pedigree page "i-p" (page set "Chart Pages"): a generations selector, an
// empty container and the calls of the site's pedigree script, which draws the pedigree in the
// browser from the search data of the person pages. The person entries' Pedigree button and
// the "Pedigree Link" items open it with the person in the query string.
class CQVInteractivePedigree {
public:
    // What the page takes besides the build's page context (its page object and footnotes).
    struct Services {
        // The writer of the build's pages (UTF-8 into the output folder when none).
        std::shared_ptr<CGroupFile> PageFile;
    };

    CQVInteractivePedigree(IBuildContext& build, PageWriterContext page, Services services);

    // Writes "i-p" with the page suffix into the output folder. Errors reach the caller
    // unchanged; the page's citation context is given back however it ends.
    void Chart_MakeDynPed();

    // The page's own content: the selector, the container and the scripts. ext is the page
    // suffix without its full stop.
    static std::string PageData(const CQVDFile& site, const std::string& ext);

private:
    IBuildContext& m_build;
    PageWriterContext m_page;
    Services m_services;
};
