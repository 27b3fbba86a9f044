/*
 * Writes the place index as HTML: numbered "pd" pages that list the people under each place, and a
 * master page that links into them, arranged by place or by name piece. Everything comes from the
 * finished data object, so its Make has to run first. Both kinds of page are collected in a string
 * builder, and nested div elements stand for the place levels. A depth value passed from call to
 * call holds the index of the innermost open div, -1 for none. The finished text goes out through
 * the shared script page and the page layout.
 */
#include "pages/CQVPlaceIndexPages.h"

#include "foundation/CFileChoice.h"
#include "foundation/CGroupFile.h"
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/CSubFieldCompare.h"
#include "foundation/HtmlLinks.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/NarrativeText.h"
#include "pages/BuildSettings.h"
#include "pages/CQVCustomPages.h"
#include "pages/CQVNameLifespan.h"
#include "pages/CQVPlaceIndexData.h"
#include "pages/CQVPlaceMapLinks.h"
#include "pages/CitationContext.h"
#include "pages/IBuildContext.h"
#include "pages/IndexNames.h"
#include "pages/PageLayoutParts.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "templating/CQVScriptHost.h"
#include "templating/CScriptPage.h"
#include "templating/PageSets.h"
#include "templating/PageText.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceIndex.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGPlaceReference.h"
#include "tmg/CTMGStringIDIndex.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int MaxLevels = 10;
constexpr int MaxNameLevels = 25;
constexpr char LevelMark = '\x01';
constexpr int16_t SurnameFirst = 2;

// Gives at most the stated number of parts, and the last one keeps any separators left over:
// "a,b,c" split into at most 2 gives "a" and "b,c". An empty text gives one empty part, so the
// result is never empty.
std::vector<std::string> Split(const std::string& text, char separator, int most) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (static_cast<int>(parts.size()) < most - 1) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos)
            break;
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The index text of a row without the end mark the work table keeps after it.
std::string LevelText(std::string place) {
    // With the mark left on, Split would return an extra empty level.
    while (!place.empty() && place.back() == LevelMark)
        place.pop_back();
    return place;
}

// Opens the div around the whole index. It is not counted in depth, so each writer closes it with
// a separate end tag after its levels.
void StartIndex(CStringBuilder& out) {
    out.Clear();
    out.Append("<div id=\"placeindex\">\r\n");
}

} // namespace

// The level comparison of the entries of one page.
struct CQVPlaceIndexPages::Levels {
    Levels() { Compare.Levels(MaxLevels); }
    CSubFieldCompare Compare;
};

CQVPlaceIndexPages::CQVPlaceIndexPages(CQVPlaceIndexData& data, PageWriterContext page)
    : m_data(data), m_page(std::move(page)) {
    m_file = std::make_unique<CGroupFile>(m_data.Build().OutputFolder());
    m_file->CopyEncodingOrUTF8(m_page.Encoding);
}

CQVPlaceIndexPages::~CQVPlaceIndexPages() = default;

std::string CQVPlaceIndexPages::PageText(CTMGSentenceFormat* formatter, const std::string& text) {
    // Escaping comes first, since markup made by the formatter would otherwise be escaped as well.
    // Without a formatter the escaped text is the result.
    const std::string escaped = NarrativeText::EscapeText(text);
    return formatter ? formatter->FormatText(escaped) : escaped;
}

std::string CQVPlaceIndexPages::Format(const std::string& text) const {
    return PageText(m_page.Formatter, text);
}

std::unique_ptr<CQVPlaceMapLinks> CQVPlaceIndexPages::MakeMapLinks(CQVPlaceIndexData& data,
                                                                   bool framed) {
    IBuildContext& build = data.Build();
    const PlaceIndexSettings& settings = data.Settings();
    auto links = std::make_unique<CQVPlaceMapLinks>();
    // Both before the sites are added: adding keeps a link target only on framed sites.
    links->SiteIsFramed = framed;
    links->UseLinkIcon = settings.UseIconForLinks;
    if (settings.UseIconForLinks)
        links->SetCssClass("msvlink");
    CFileChoice ini =
        CFileChoice::ProgramIni(build.ProgramFolder().string(), build.UserDataFolder());
    links->LoadSites(ini, settings.Sites);
    // Holds a reference to the build, so the links object must not outlive it. The caller owns the
    // object.
    links->Warn = [&build](const std::string& text) { build.SubComponent_Error(1, text); };
    return links;
}

int32_t CQVPlaceIndexPages::CloseLevels(CStringBuilder& out, int32_t count, int32_t depth) {
    for (int32_t i = 0; i < count; ++i)
        out.Append("</div>");
    // Hands back the new depth. Callers that close everything pass depth + 1, which brings it to
    // -1.
    return depth - count;
}

int32_t CQVPlaceIndexPages::WriteLevels(CStringBuilder& out, Levels& levels, int32_t depth,
                                        const std::string& text, int32_t indexId, int32_t page,
                                        bool anchor) {
    // Compares the entry's levels with those of the entry before, closes what no longer applies
    // and opens the new levels inside what stays open. With anchor the last level gets the id that
    // links point to; otherwise it becomes a link to that id on the given page, so page matters
    // only for links.
    const std::vector<std::string> parts = Split(text, LevelMark, MaxLevels);
    const int32_t count = static_cast<int32_t>(parts.size());
    int32_t first = levels.Compare.FirstChange(parts, count);
    if (first < 0)
        first = count - 1; // the same levels again: only the entry's own level is new
    // If England, Kent, Dover is open at depth 2, then England, Kent, Deal first differs at 2: one
    // div is closed and Deal opened. England, Surrey differs at 1: 2 - 1 + 1 = 2 divs are closed.
    // A change deeper than depth closes nothing and nests the new level inside the open one.
    if (first == depth)
        depth = CloseLevels(out, 1, depth);
    else if (first < depth)
        depth = CloseLevels(out, depth - first + 1, depth);
    const LinkSettings links = m_data.Build().Settings().Links();
    const std::string id = std::to_string(indexId);
    for (int32_t level = depth + 1; level < count; ++level) {
        const std::string shown = Format(parts[static_cast<std::size_t>(level)]);
        out.Append("\r\n");
        if (level < count - 1)
            out.Append("<div>" + shown);
        else if (anchor)
            out.Append("<div id=\"i" + id + "\">" + shown);
        else
            out.Append("<div>" +
                       modQuorvel::AnchorOpen("pd" + std::to_string(page), "i" + id, links) +
                       shown + "</a>");
    }
    // The div of the last level stays open, so the caller can still add to the entry; the next
    // entry or the end of the page closes it.
    return count - 1;
}

std::string CQVPlaceIndexPages::InfoLink(int32_t indexId, bool master) const {
    const BuildSettings& settings = m_data.Build().Settings();
    const std::string& text = m_data.InfoLinkText();
    const std::string title = modQuorvel::HTMLAttribute("title", text, master);
    // The icon is all its link shows: its alt text names the link.
    const std::string icon =
        Preferences::ImgTag("inficon.gif", modQuorvel::HTMLAttribute("", text, true),
                            "class=\"icon\"" + title, settings.Links());
    // The same page name that GetPlaceHREF builds: entry 17 leads to "pi17".
    const std::string href =
        modQuorvel::HRefAttribute("pi" + std::to_string(indexId), "", settings.Links());
    if (master)
        return " <a" + href + ">" + icon + "</a>";
    return " <a" + title + href + ">" + icon + "</a>";
}

std::string CQVPlaceIndexPages::EntryMapLinks(CQVPlaceMapLinks& links, int32_t indexId) {
    CTMGPlaceLoader* places = m_data.Context().Places;
    if (!places)
        return {};
    std::string text;
    // One entry can merge several places, so the links of each selected place are strung together.
    // A place that does not load adds nothing.
    const CSetLong ids = m_data.Index().GetSelectedPlaceIDs(indexId);
    for (int32_t i = 0; i < ids.Count(); ++i)
        if (places->LoadPlace(ids.Item(i)))
            text += links.GetLinks(*places, m_data.Settings().OnlyWithLatLong, " ");
    return text;
}

void CQVPlaceIndexPages::PlaceIndex_MakePages() {
    CitationContext citations(m_page.Citations);
    CQVPlaceIndexData::MemoScope memo(m_data.Context().DB, m_data.BuildMemoMode());
    IBuildContext& build = m_data.Build();
    const BuildSettings& settings = build.Settings();
    const PlaceIndexSettings& item = m_data.Settings();
    CTMGPlaceIndex& index = m_data.Index();
    CTMGPlaceReference& refs = m_data.References();
    CTMGNameLoader* names = m_data.Context().Names;
    CTMGPersonLoader* persons = m_data.Context().EntryPerson;
    const std::string noName = build.Site().GetValue("Index Strings.No Name");
    std::unique_ptr<CQVPlaceMapLinks> mapLinks;
    if (item.IndexPageMapLinks)
        mapLinks = MakeMapLinks(m_data, settings.SiteIsFramed);

    int32_t pageCount = 0;
    // Page count, size and margin come from the index, because the breaks below have to fall where
    // AssignPages put them. Links elsewhere use the assigned page numbers and would otherwise miss
    // their anchors.
    index.PageCount(pageCount);
    const int32_t size = index.PageSize();
    const int32_t reserve = index.PageBreakMargin();
    const bool infoPages = item.InfoPages();
    int32_t peopleDepth = item.WantedParts() + 1;
    // For the page being built, count is the number of references on it and entry the one whose
    // heading was written last. A nonzero continued names the entry carried over from the page
    // before. Entry numbers start at 1, so 0 matches none.
    int32_t page = 1, count = 0, entry = 0, depth = -1, continued = 0;
    CStringBuilder out;
    out.ChunkSize(64000);
    StartIndex(out);
    Levels levels;

    bool found = false;
    refs.MoveFirst(found);
    for (refs.MoveNext(true, found); found; refs.MoveNext(true, found)) {
        const int32_t refEntry = refs.IndexID;
        // A new entry does not start in the reserve at the foot of a page. With a size of 100 and
        // a reserve of 5 it still starts after 94 references but moves on after 95. Setting count
        // to size sends it through the page break below; an entry already begun runs on to the
        // full size.
        if (refEntry != entry && reserve + count >= size)
            count = size;
        if (count == size) {
            if (depth >= 0) {
                CloseLevels(out, depth + 1, depth);
                out.Append("\r\n");
            }
            out.Append("</div>\r\n");
            // Has to be worked out before entry is cleared at the end of this block.
            const bool continues = refEntry == entry;
            if (continues && !m_data.Continuation().empty())
                out.Append("<p>" + Format(m_data.Continuation()) + "</p>\r\n");
            WritePage(out, page, pageCount);
            StartIndex(out);
            // The new page has no open levels, so the comparison must forget the last page's ones;
            // otherwise shared upper levels would be left out.
            levels.Compare.Reset();
            continued = continues ? refEntry : 0;
            depth = -1;
            ++page;
            count = 0;
            // Makes an entry that runs on write its heading again on the new page.
            entry = 0;
        }
        if (refEntry == entry) {
            out.Append(settings.LineBreak);
        } else {
            const std::string mapText = mapLinks ? EntryMapLinks(*mapLinks, refEntry) : "";
            bool hasInfo = false;
            // SeekIndexID only starts the search; NextMatch brings the rows. The first selected
            // row with a text gives the heading, and other places merged into the entry are not
            // shown.
            for (bool more = index.SeekIndexID(refEntry); more;) {
                more = index.NextMatch();
                if (more && index.Selected() && !index.Place.empty()) {
                    hasInfo = index.HasExhibits;
                    depth =
                        WriteLevels(out, levels, depth, LevelText(index.Place), refEntry, 0, true);
                    break;
                }
            }
            if (infoPages && hasInfo)
                out.Append(InfoLink(refEntry, false));
            if (continued == refEntry)
                out.Append(Format(m_data.Continuation()));
            // Without a static indent the people stand one level below their own place, otherwise
            // at one depth for the whole index. With 3 wanted parts that depth is 4, so a place of
            // two levels, at depth 1, opens three divs.
            if (!item.StaticIndent)
                peopleDepth = depth + 1;
            while (depth < peopleDepth) {
                out.Append("<div>");
                ++depth;
            }
            // Closes the div just opened, which holds the map links, and opens one for the people
            // at the same depth, so depth stays right.
            out.Append(mapText + "</div><div>");
            entry = refEntry;
        }
        // Every reference takes its place on the page, as the page numbers were given out.
        ++count;
        // The loaders are shared, so name and person are loaded anew for each reference, by record
        // number and person number.
        if (!names || !persons || !names->LoadNameByRecNo(refs.RecNo) ||
            !persons->LoadPerson(refs.PerNo))
            continue;
        // A missing part never shows as a lone comma.
        const std::string name =
            Format(IndexNames::FullName(names->FormatName(SurnameFirst), noName));
        int32_t context = 0;
        out.Append(m_page.NameLifespan
                       ? m_page.NameLifespan->GetNameHtml(name, "", refs.PerNo, context)
                       : name);
    }
    // Writes the last page, full or not. Without any references nothing is written at all.
    if (count > 0) {
        if (depth >= 0) {
            CloseLevels(out, depth + 1, depth);
            out.Append("\r\n");
        }
        out.Append("</div>\r\n");
        WritePage(out, page, pageCount);
    }
}

void CQVPlaceIndexPages::WritePage(CStringBuilder& out, int32_t pageNo, int32_t pageCount) {
    IBuildContext& build = m_data.Build();
    CScriptPage& context = *m_page.Page;
    // The script page is shared with other pages, so values left from the one before are cleared
    // first.
    context.Reset();
    context.SetPageSet(PageSet::PlaceIndexes);
    context.IncludePrevNextLinks =
        build.Site().GetValue("Place Indexes.Include Prev/Next Links") == "1";
    // A 0 means there is no such page: of 3 pages, the first gets 0 and 2, the last 2 and 0.
    context.PreviousNumber = pageNo - 1;
    context.PageNumber = pageNo;
    context.NextNumber = pageNo >= pageCount ? 0 : pageNo + 1;
    context.BaseName = "pd";
    context.SetFileName("pd" + std::to_string(pageNo));
    context.Title = build.Site().GetValue("Place Strings.Place Detail Index Name");
    build.Status_Show("Place index page " + std::to_string(pageNo), false);
    // The layout's scripts run before the data goes in, so place and person names are never
    // run as page script.
    PageLayoutParts::PageOut(build, PageSet::PlaceIndexes, m_page.Page, *m_file, out.Text());
}

void CQVPlaceIndexPages::PlaceIndex_MakeMaster() {
    IBuildContext& build = m_data.Build();
    const BuildSettings& settings = build.Settings();
    const PlaceIndexSettings& item = m_data.Settings();
    if (item.Url.empty()) {
        build.SubComponent_Error(2, "Place Index \"" + item.Title + "\" has no file name (url).");
        return;
    }
    // Addressed as the item's link addresses it.
    const std::string fileSpec = settings.URLPrefix + CQVCustomPages::PageURL(item.Url, settings);
    try {
        // A name that would leave the output folder is refused before any work is done.
        fs::create_directories(m_file->ConfinedPath(fileSpec).parent_path());
    } catch (const QVError& error) {
        build.SubComponent_Error(2, "Place Index \"" + item.Title + "\": " + error.Description());
        return;
    }
    build.Status_Show("Making master place index", true);
    CitationContext citations(m_page.Citations);
    // The index's own mode, unlike the numbered pages, because MasterByNames loads its places
    // again and their texts should agree with the index texts.
    CQVPlaceIndexData::MemoScope memo(m_data.Context().DB, m_data.IndexMemoMode());
    CStringBuilder out;
    StartIndex(out);
    std::string title = item.Title;
    if (item.MasterByPlaces()) {
        MasterByPlaces(out);
    } else {
        MasterByNames(out);
        // The list by names takes its title from the site; the list by places keeps the item's
        // own.
        title = build.Site().GetValue("Place Strings.Place Master Index Name");
    }
    CScriptPage& context = *m_page.Page;
    context.Reset();
    context.SetPageSet(PageSet::PlaceIndexes);
    context.SetFileName(item.Url);
    context.SetFileSpec(fileSpec);
    context.Title = CStrings().HTMLText(title);
    context.Description =
        PageText::FormatUserText(CStrings::CrLf(item.Description), settings.TagClose);
    PageLayoutParts::PageOut(build, PageSet::PlaceIndexes, m_page.Page, *m_file, out.Text(),
                             fileSpec);
}

void CQVPlaceIndexPages::MasterByPlaces(CStringBuilder& out) {
    CTMGPlaceIndex& index = m_data.Index();
    const bool infoPages = m_data.Settings().InfoPages();
    Levels levels;
    int32_t depth = -1;
    for (int32_t entry = 1; entry <= index.EntryCount(); ++entry) {
        for (bool more = index.SeekIndexID(entry); more;) {
            more = index.NextMatch();
            // The continue goes back to the loop test, so a failed NextMatch ends the search
            // there. An entry without a selected place leaves no trace in the list.
            if (!more || !index.Selected())
                continue;
            depth =
                WriteLevels(out, levels, depth, LevelText(index.Place), entry, index.Page, false);
            // WriteLevels left the entry's div open, so the icon lands inside it.
            if (infoPages && index.HasExhibits)
                out.Append(InfoLink(entry, true));
            break;
        }
    }
    if (depth >= 0) {
        CloseLevels(out, depth + 1, depth);
        out.Append("\r\n");
    }
    out.Append("</div>\r\n");
}

void CQVPlaceIndexPages::MasterByNames(CStringBuilder& out) {
    CTMGPlaceIndex& index = m_data.Index();
    CTMGPlaceLoader& places = m_data.IndexPlaces();
    const BuildSettings& settings = m_data.Build().Settings();
    const bool infoPages = m_data.Settings().InfoPages();
    // Collects the name pieces of the shown places together with their entry and page, sorts them
    // by value, and writes each different piece as a head with links to the places that contain
    // it.
    CTMGStringIDIndex pieces;
    pieces.Create(*m_data.Context().DB, "masterplace");
    for (int32_t entry = 1; entry <= index.EntryCount(); ++entry) {
        for (bool more = index.SeekIndexID(entry); more;) {
            more = index.NextMatch();
            if (!more || !index.Selected())
                continue;
            const std::string formatted =
                places.LoadPlace(index.PlaceID) ? places.FormatPlace() : std::string();
            // Levels are split again at commas, so England with "Kent, East" below it gives three
            // heads: England, Kent and East. The formatted place behind the mark only orders the
            // places under one head.
            for (const std::string& level : Split(LevelText(index.Place), LevelMark, MaxNameLevels))
                for (const std::string& piece : Split(level, ',', MaxNameLevels))
                    pieces.Append(entry, index.Page,
                                  std::string(CStrings::Trim(piece)) + LevelMark + formatted);
            break;
        }
    }
    int32_t depth = -1;
    if (pieces.CreateIndex()) {
        pieces.SelectOrder("ByValue");
        bool found = false;
        pieces.MoveFirst(found);
        std::string previousHead, separator;
        bool first = true;
        int32_t lastPlace = 0;
        while (found && pieces.MoveNext()) {
            const std::size_t mark = pieces.Value.find(LevelMark);
            const std::string head = pieces.Value.substr(0, mark);
            // The flag is needed because previousHead starts empty and an empty first head would
            // seem to be open already.
            if (first || head != previousHead) {
                if (depth >= 0)
                    depth = CloseLevels(out, depth + 1, depth);
                out.Append("\r\n<div>" + Format(head) + "<div>");
                // Counts the two divs just opened, one for the head and one for its places: depth
                // goes from -1 to 1, and closing depth + 1 = 2 of them brings it back.
                depth += 2;
                separator.clear();
                previousHead = head;
                first = false;
                // The same place may stand under the next head too.
                lastPlace = 0;
            }
            const int32_t placeId = index.GetSelectedPlaceID(pieces.ID);
            // A place that holds the same piece twice, such as New York as both city and state,
            // gives two equal values that sort next to each other; it is listed once.
            if (placeId != lastPlace && places.LoadPlace(placeId)) {
                out.Append(separator +
                           modQuorvel::AnchorOpen("pd" + std::to_string(pieces.User),
                                                  "i" + std::to_string(pieces.ID),
                                                  settings.Links()) +
                           Format(places.FormatPlace()) + "</a>");
                separator = settings.LineBreak;
                // Moves the index to this place's row first, since HasExhibits belongs to the
                // current row.
                if (infoPages && index.FindPlaceID(placeId) && index.HasExhibits)
                    out.Append(InfoLink(pieces.ID, true));
            }
            lastPlace = placeId;
        }
    }
    if (depth >= 0)
        CloseLevels(out, depth + 1, depth);
    out.Append("</div>\r\n");
}
