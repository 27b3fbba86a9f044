#pragma once

#include "pages/PageWriterContext.h"
#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <memory>
#include <string>

class CQVExhibitList;
class IBuildContext;
class PageFootnotes;

// The pages of the "Exhibit Gallery" items: for each enabled item, the thumbnail boxes of the
// exhibits it selects from the build's exhibit list, as one page or a numbered run of pages of
// the "List Pages" set ("url", "url-2", "url-3", ...).
class CQVExhibitGalleries {
public:
    // A "per-page" value outside 1..NoLimit means no limit.
    static constexpr int32_t NoLimit = 999999;

    // What the galleries take besides the build's page context (its page object, encoding and
    // footnotes).
    struct Services {
        CQVExhibitList* List = nullptr;
        // The footnote table page scripts cite into.
        PageFootnotes* Footnotes = nullptr;
    };

    CQVExhibitGalleries(IBuildContext& build, PageWriterContext page, Services services);

    // Every enabled gallery item of the site, at any depth, in document order.
    void ExhibitGalleries_Make();
    void ExhibitGallery_Make(XmlNode item);
    void ExhibitGallery_MakePage(XmlNode item, int32_t pageNo, int32_t perPage, bool isLast);

    // "per-page" as a page size; error 13 when it is not a number.
    static int32_t PerPage(XmlNode item);

private:
    std::string PageData(XmlNode item, int32_t pageNo, int32_t perPage);

    IBuildContext& m_build;
    PageWriterContext m_page;
    Services m_services;
};
