/*
 * Writes one page per place index entry that has loadable places to show, named "pi" plus the
 * entry number. Each entry goes through two steps: the first collects its places' headings and
 * content, the second sorts them and writes the page. Both steps share the page object, the output
 * file and the exhibit writer's lightbox flag, so an entry must be finished before the next
 * begins. Places are read through two loaders: the index loader supplies the page title, the
 * build's own loader everything else.
 */
#include "pages/CQVPlaceInfoPages.h"

#include "foundation/CGroupFile.h"
#include "foundation/CStringBuilder.h"
#include "foundation/CaseMap.h"
#include "pages/BuildSettings.h"
#include "pages/CQVPlaceIndexData.h"
#include "pages/CQVPlaceIndexPages.h"
#include "pages/CQVPlaceMapLinks.h"
#include "pages/CitationContext.h"
#include "pages/IBuildContext.h"
#include "pages/IExhibitEntries.h"
#include "pages/PageLayoutParts.h"
#include "templating/CQVScriptHost.h"
#include "templating/CScriptPage.h"
#include "templating/PageSets.h"
#include "tmg/CTMGPlaceIndex.h"
#include "tmg/CTMGPlaceLoader.h"

#include <algorithm>

namespace {} // namespace

CQVPlaceInfoPages::CQVPlaceInfoPages(CQVPlaceIndexData& data, PageWriterContext page,
                                     PlaceExhibits exhibits)
    : m_data(data), m_page(std::move(page)), m_placeExhibits(std::move(exhibits)) {
    m_file = std::make_unique<CGroupFile>(m_data.Build().OutputFolder());
    m_file->CopyEncodingOrUTF8(m_page.Encoding);
    m_lightboxTips = LightboxTips::From(m_data.Build().Site());
}

CQVPlaceInfoPages::~CQVPlaceInfoPages() = default;

void CQVPlaceInfoPages::PlaceInfo_MakePages() {
    CitationContext citations(m_page.Citations);
    std::unique_ptr<CQVPlaceMapLinks> mapLinks;
    // With the setting off the pointer stays null, which Collect takes to mean that no place gets
    // map links.
    if (m_data.Settings().InfoPageMapLinks)
        mapLinks = CQVPlaceIndexPages::MakeMapLinks(m_data, m_data.Build().Settings().SiteIsFramed);
    CTMGPlaceIndex& index = m_data.Index();
    // The rows of each entry are read after the walk in entry order, which the reads of one
    // entry's places must not disturb.
    for (int32_t entry = 1; entry <= index.EntryCount(); ++entry) {
        std::vector<Shown> shown;
        std::string title;
        // Only the exhibits of this page decide whether it needs the lightbox.
        TakeLightbox(m_page.ExhibitEntries);
        Collect(entry, shown, title, mapLinks.get());
        if (!shown.empty())
            WritePage(entry, title, shown);
        // The footnote table is emptied after each entry, with or without a page, so that
        // citations from one entry do not carry over into the next.
        if (citations.Table())
            citations.Table()->Reset();
    }
}

std::string CQVPlaceInfoPages::Title(bool indexLoader) {
    CTMGPlaceLoader& places = indexLoader ? m_data.IndexPlaces() : *m_data.Context().Places;
    return m_data.Settings().UsePlaceStyle ? places.FormatPlace() : places.JoinParts();
}

void CQVPlaceInfoPages::Collect(int32_t indexId, std::vector<Shown>& shown, std::string& title,
                                CQVPlaceMapLinks* mapLinks) {
    CTMGPlaceIndex& index = m_data.Index();
    // Place numbers are gathered first because loading a place could move the index off the row
    // this walk stands on.
    std::vector<int32_t> placeIds;
    for (bool more = index.SeekIndexID(indexId); more;) {
        more = index.NextMatch();
        if (more && index.Selected() && index.HasExhibits)
            placeIds.push_back(index.PlaceID);
    }
    CTMGPlaceLoader& indexPlaces = m_data.IndexPlaces();
    CTMGPlaceLoader& places = *m_data.Context().Places;
    CTMGDB* db = m_data.Context().DB;
    for (int32_t placeId : placeIds) {
        bool loaded = false;
        {
            // The inner block ends the index memo mode before the build memo mode starts; the
            // second scope then lasts until this place is done, covering its heading, links,
            // comment and exhibits.
            CQVPlaceIndexData::MemoScope memo(db, m_data.IndexMemoMode());
            loaded = indexPlaces.LoadPlace(placeId);
        }
        CQVPlaceIndexData::MemoScope memo(db, m_data.BuildMemoMode());
        if (!loaded || !places.LoadPlace(placeId))
            continue;
        // Holds for the first place that loads, not simply the first in the list. The page object
        // gets its file name before any comment or exhibits are made, and WritePage sets it again
        // after its Reset.
        if (shown.empty()) {
            m_page.Page->SetFileName("pi" + std::to_string(indexId));
            title = Title(true);
        }
        Shown place;
        place.Key = places.SortKeyReversed();
        place.Heading = Title(false);
        if (mapLinks) {
            const std::string links =
                mapLinks->GetLinks(places, m_data.Settings().OnlyWithLatLong, " ");
            if (!links.empty())
                place.Content += "<div>" + links + "</div>";
        }
        const std::string comment = m_data.PlaceComment(places);
        if (!comment.empty())
            place.Content += "<p style=\"clear:both;\">" + comment + "</p>";
        if (m_placeExhibits)
            place.Content += m_placeExhibits(placeId);
        shown.push_back(std::move(place));
    }
}

// The title was fixed by the first place loaded, so the sort below changes the order of the
// sections but not the title. Places with equal keys keep their index order.
void CQVPlaceInfoPages::WritePage(int32_t indexId, const std::string& title,
                                  std::vector<Shown>& shown) {
    IBuildContext& build = m_data.Build();
    const std::string fileName = "pi" + std::to_string(indexId);
    build.Status_Show("Making " + fileName + " - " + title, true);
    // Largest unit first, compared by code.
    if (shown.size() > 1)
        std::stable_sort(shown.begin(), shown.end(),
                         [](const Shown& a, const Shown& b) { return a.Key < b.Key; });
    CStringBuilder out;
    for (const Shown& place : shown) {
        const std::string heading = CQVPlaceIndexPages::PageText(m_page.Formatter, place.Heading);
        // A lone place headed "Boston" on a page titled "BOSTON" gets no heading, since case is
        // ignored; with two or more places each one gets its heading, even one equal to the title.
        if (shown.size() > 1 || !CaseMap::Instance().EqualsIgnoreCase(place.Heading, title))
            out.Append("<h2 style=\"clear:both;\">" + heading + "</h2>");
        out.Append(place.Content + "\r\n");
    }
    out.Append("<div class=\"stretch\"></div>\r\n");

    CScriptPage& context = *m_page.Page;
    // Reset comes before the title, page set, file name and scripts, which belong to this page
    // alone. The lightbox flag is read only now, after Collect has made the exhibits that may
    // raise it.
    context.Reset();
    context.Title = CQVPlaceIndexPages::PageText(m_page.Formatter, title);
    context.SetPageSet(PageSet::PlaceIndexes);
    context.SetFileName(fileName);
    // A place's image shown as a thumbnail opens in the lightbox.
    if (TakeLightbox(m_page.ExhibitEntries)) {
        context.AddLightBoxScript();
        context.AddReadyScript(m_lightboxTips.ExhibitLights("pid"));
    }
    PageLayoutParts::PageOut(build, PageSet::PlaceIndexes, m_page.Page, *m_file, out.Text());
}
