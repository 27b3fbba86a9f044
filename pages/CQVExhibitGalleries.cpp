/*
 * Writes the pages of the site's exhibit galleries. For each gallery the shared CQVExhibitList is
 * built once and then cut into pages; each page sets up the same CScriptPage anew, joins the
 * author's contents with the gallery's boxes, expands the layout and writes one file. GetPageHtml
 * is given no gallery item and works on the list as last built, so a gallery's pages must be
 * written before the next Build.
 */
#include "pages/CQVExhibitGalleries.h"

#include "foundation/CGroupFile.h"
#include "foundation/CStrings.h"
#include "foundation/XML_Utilities.h"
#include "pages/BuildSettings.h"
#include "pages/CQVExhibitList.h"
#include "pages/CitationContext.h"
#include "pages/IBuildContext.h"
#include "pages/PageFootnotes.h"
#include "pages/PageLayoutParts.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVScriptHost.h"
#include "templating/CScriptPage.h"
#include "templating/PageSets.h"
#include "templating/PageText.h"

#include <algorithm>
#include <utility>

CQVExhibitGalleries::CQVExhibitGalleries(IBuildContext& build, PageWriterContext page,
                                         Services services)
    : m_build(build), m_page(std::move(page)), m_services(std::move(services)) {}

// A page size that is missing, below 1 or too large ends as NoLimit, the value the other methods
// test for to leave out page links and the "per page" figure.
int32_t CQVExhibitGalleries::PerPage(XmlNode item) {
    const int32_t perPage = CQVExhibitList::WholeNumber(item, "per-page", std::to_string(NoLimit));
    return perPage < 1 || perPage > NoLimit ? NoLimit : perPage;
}

void CQVExhibitGalleries::ExhibitGalleries_Make() {
    for (XmlNode item : m_build.Site().SelectUserItems("Exhibit Gallery", true, false, ""))
        if (!m_build.Settings().PageTaken(XmlDoc::Attr(item, "id")))
            ExhibitGallery_Make(item);
}

void CQVExhibitGalleries::ExhibitGallery_Make(XmlNode item) {
    CQVExhibitList& list = *m_services.List;
    m_build.Status_Show("Making Exhibit Gallery \"" + XmlDoc::ChildText(item, "title") + "\"",
                        true);
    // Set anew for each gallery because the list is shared: one without sizes gets 100 by 100, not
    // the sizes of the gallery before.
    list.ThumbWidth = CQVExhibitList::WholeNumber(item, "thumb-width", "100");
    list.ThumbHeight = CQVExhibitList::WholeNumber(item, "thumb-height", "100");
    const int32_t count = list.Build(item);
    const int32_t perPage = PerPage(item);
    // Rounds up: 20 items at 10 per page give 19 / 10 + 1 = 2 pages, 21 give 3. Zero is handled
    // apart, as -1 / 10 + 1 would come to 1.
    const int32_t pages = count == 0 ? 0 : (count - 1) / perPage + 1;
    // Menus and custom pages link the first page whatever the gallery holds, so a gallery
    // without boxes still writes it (with its contents and no boxes).
    const int32_t written = std::max(pages, 1);
    // The figures as written: a gallery without a page size has no "per page".
    std::string figures = std::to_string(count) +
                          (count == 1 ? " exhibit item, " : " exhibit items, ") +
                          std::to_string(written) + (written == 1 ? " page" : " pages");
    if (perPage != NoLimit)
        figures += ", " + std::to_string(perPage) + " per page";
    m_build.Status_Show(figures, true);
    for (int32_t page = 1; page <= written; ++page) {
        ExhibitGallery_MakePage(item, page, perPage, page >= pages);
        m_build.CheckStop();
    }
}

void CQVExhibitGalleries::ExhibitGallery_MakePage(XmlNode item, int32_t pageNo, int32_t perPage,
                                                  bool isLast) {
    // Citations and footnotes last for one page. The scope uses the table of citations, so
    // citations must be declared first to outlive it.
    CitationContext citations(m_page.Citations);
    PageFootnotes::Scope footnotes(m_services.Footnotes, citations.Table());
    CScriptPage& page = *m_page.Page;
    const BuildSettings& settings = m_build.Settings();
    page.Reset();
    const CQVDFile& site = m_build.Site();
    page.PreviousTitle = site.GetValue("Page Strings.Previous Page Link Text");
    page.NextTitle = site.GetValue("Page Strings.Next Page Link Text");
    page.InitPageItems(site.GetValue("Styles.Button Images") != "Ignore");
    page.FirstPageUnnumbered = true;
    page.PageNumberSeparator = "-";
    page.SetPageSet(PageSet::ListPages);
    const std::string url = XmlDoc::ChildText(item, "url");
    page.BaseName = url;
    // A gallery url "photos" gives "photos" for page 1 and "photos-2" for page 2. This has to
    // match FirstPageUnnumbered and PageNumberSeparator above, which describe the same scheme to
    // the page.
    const std::string fileName = pageNo > 1 ? url + "-" + std::to_string(pageNo) : url;
    page.SetFileName(fileName);
    page.SetFileSpec(fileName + settings.PageSuffix);
    if (perPage != NoLimit) {
        page.IncludePrevNextLinks = true;
        // Zero stands for no neighbour: page 1 of 3 has previous 0 and next 2, page 3 has previous
        // 2 and next 0.
        page.PreviousNumber = pageNo - 1;
        page.PageNumber = pageNo;
        page.NextNumber = isLast ? 0 : pageNo + 1;
    } else {
        page.IncludePrevNextLinks = false;
    }
    // The title is page text (the head's title and the heading), never markup.
    page.Title = CStrings().HTMLText(XmlDoc::ChildText(item, "title"));
    page.Description = PageText::FormatUserText(
        XML_Utilities::XML_GetMultilineText(item, "description", ""), settings.TagClose);
    page.AddItemTags(item);
    m_services.List->PageSetup(item, page);

    const std::string data = PageData(item, pageNo, perPage);
    // The layout's scripts run before the boxes go in: captions and names from the project
    // are never run as page script.
    const PageLayoutParts layout =
        PageLayoutParts::Expand(m_build, PageSet::ListPages, m_page.Page);
    CGroupFile file(m_build.OutputFolder());
    file.CopyEncodingOrUTF8(m_page.Encoding);
    // A layout without a mark for the data is written as Before alone, without contents or boxes.
    file.FileOut(page.FileSpec(), layout.Marked ? layout.Around(data) : layout.Before);
}

std::string CQVExhibitGalleries::PageData(XmlNode item, int32_t pageNo, int32_t perPage) {
    std::string contents = PageText::FormatUserText(
        XML_Utilities::XML_GetMultilineText(item, "contents", ""), m_build.Settings().TagClose);
    // The text before the gallery is the site author's own and may hold page script.
    if (contents.find("<%") != std::string::npos)
        contents = m_build.PageScriptHost().Script_RunPageFully(m_page.Page, contents);
    // The boxes are joined on after the script has run, so a "<%" in a caption is not run here.
    // The contents come first on each page of the gallery.
    return contents + m_services.List->GetPageHtml(pageNo, perPage);
}
