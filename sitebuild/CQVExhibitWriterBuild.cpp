/*
 * Puts together the exhibit writer from the parts the build hands over, joining loaders, files,
 * thumbnails, image maps and links through small callbacks. The image map is made first, the
 * markup next and the entries last, since each later object holds pointers to the earlier ones.
 * Most callbacks look up the current person or page when they are called, so one writer serves
 * page after page. The CQVPersonPageLinks passed in is held by reference and has to outlive the
 * writer.
 */
#include "sitebuild/CQVExhibitWriterBuild.h"

#include "foundation/CStrings.h"
#include "media/CImageUtility.h"
#include "media/CQVThumbnail.h"
#include "narrative/CQVCitationStack.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CTMGWitnessList.h"
#include "pages/BuildSettings.h"
#include "pages/CQVExhibitFiles.h"
#include "pages/CQVExhibitList.h"
#include "pages/CQVExhibitMarkup.h"
#include "pages/CQVExhibits.h"
#include "pages/CQVImageMap.h"
#include "pages/CQVPersonPageLinks.h"
#include "pages/CQVSourceLinks.h"
#include "pages/IBuildContext.h"
#include "pages/PageBeingWritten.h"
#include "sitedef/CQVDFile.h"
#include "templating/CQVMemoFormatter.h"
#include "templating/CQVPageObjects.h"
#include "templating/CScriptExhibit.h"
#include "tmg/CTMGCitationLoader.h"
#include "tmg/CTMGCrossIndex.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGExtExhibitLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonNumbers.h"

#include <utility>

namespace {

// The image maps of exhibits: person hot spots link the people's pages.
std::unique_ptr<CQVImageMap> MakeImageMap(const CQVExhibitWriterBuild::Parts& parts,
                                          CQVPersonPageLinks& links) {
    CQVImageMap::Services services;
    services.PerNoFromRefID = [numbers = parts.PersonNumbers](int32_t refId) {
        return numbers ? numbers->PerNoFromRefID(refId) : 0;
    };
    services.IsExcluded = [filter = parts.PeopleFilter](int32_t person) {
        // Without a people filter every person counts as excluded and no name is shown, so a
        // missing filter never reveals anybody.
        return !filter || filter->IsExcluded(person);
    };
    services.ShowName = [filter = parts.PeopleFilter](int32_t person, int32_t context) {
        return filter && filter->ShowName(person, context);
    };
    services.PersonPage_HREF = [&links](int32_t person) { return links.PersonPage_HREF(person); };
    return std::make_unique<CQVImageMap>(std::move(services), parts.Settings.TagClose);
}

// The address of the page being written, as a gallery page links it: the person's entry on a
// person page, the source's entry on a source page, a place information page; "" elsewhere.
std::string PageHRef(const PageBeingWritten& writing, CQVSourceLinks* sources,
                     CQVPersonPageLinks& links, const std::string& urlPrefix,
                     const std::string& pageSuffix) {
    // The person page is tested first and needs both a page in hand and a current person; the
    // place page and the source page are tried after it.
    if (links.PageBeingWritten >= 0 && links.CurrentPerson > 0)
        return links.PersonPage_HREF(links.CurrentPerson);
    if (!writing.PlaceInfoPage.empty())
        return urlPrefix + writing.PlaceInfoPage;
    if (writing.What == PageBeingWritten::Kind::Source && writing.SourceNumber > 0 && sources) {
        // Source 12 assigned to page 3, with an empty prefix and the suffix ".htm", gives
        // "s3.htm#s12". A page number of 0 or less falls through to the empty address.
        const int32_t page = sources->SourcePage_Assign(writing.SourceNumber);
        if (page > 0)
            return urlPrefix + "s" + std::to_string(page) + pageSuffix + "#s" +
                   std::to_string(writing.SourceNumber);
    }
    return {};
}

} // namespace

// Events, Names and Witnesses have left parts by the time the image map is made, which is harmless
// because MakeImageMap reads only the person numbers, the people filter and the settings. The Make
// methods called below must likewise use m_events, m_names and m_witnesses, not the emptied parts.
CQVExhibitWriterBuild::CQVExhibitWriterBuild(Parts parts, CQVPersonPageLinks& links)
    : m_events(std::move(parts.Events)), m_names(std::move(parts.Names)),
      m_witnesses(std::move(parts.Witnesses)), m_imageMap(MakeImageMap(parts, links)),
      m_files(parts.Files), m_thumbnail(parts.Thumbnail), m_gallery(parts.Gallery) {
    // The markup has to exist before the entries, which take a plain pointer to it.
    m_markup = MakeMarkup(parts, links);
    m_exhibits = MakeEntries(parts, links);
}

// The markup of one exhibit in each form a page shows it, with the exhibit pages it writes.
std::unique_ptr<CQVExhibitMarkup> CQVExhibitWriterBuild::MakeMarkup(const Parts& parts,
                                                                    CQVPersonPageLinks& links) {
    const BuildSettings& s = parts.Settings;
    CQVExhibitMarkup::Services markup;
    markup.Loader = parts.Exhibits;
    markup.ScriptExhibit = parts.ScriptExhibit;
    markup.PageContext = parts.ExhibitPage;
    markup.Formatter = parts.Formatter;
    // This writer keeps no share of the image facts, so whoever made the parts must hold them as
    // long as the markup is in use.
    markup.Images = parts.Images.get();
    markup.MakeThumbnail = [thumbnails = m_thumbnail](const std::string& source,
                                                      const std::string& key, int32_t width,
                                                      int32_t height) {
        CQVExhibitMarkup::Thumbnail thumbnail;
        if (!thumbnails)
            return thumbnail;
        thumbnail.File = thumbnails->MakeThumbnail(source, key, width, height);
        // The width is a field of the shared thumbnail maker, not part of what MakeThumbnail
        // returns, so it is read before another thumbnail can be made.
        thumbnail.Width = thumbnails->ThumbWidth;
        return thumbnail;
    };
    // The plain pointer stays good because m_files is declared before m_markup and so is destroyed
    // after it.
    markup.CopyFile = [files = m_files.get()](CTMGExtExhibitLoader& loader) {
        files->Exh_CopyFile(loader);
    };
    markup.CopyMediaFile = [files = m_files.get()](const std::string& source, int32_t id) {
        return files->CopyMediaFile(source, id);
    };
    markup.CopyFolder = [files = m_files.get()](const std::filesystem::path& folder,
                                                const std::string& name) {
        files->CopyFolder(folder, name);
    };
    markup.CitationStack = parts.CitationStack;
    markup.Footnotes = parts.Footnotes;
    markup.ImageMap = [map = m_imageMap.get()](const std::string& html, const std::string& name) {
        return map->Exh_ImageMap(html, name, nullptr);
    };
    // With no gallery list, AddToGallery and PageHRef stay unset in the markup's services.
    if (std::shared_ptr<CQVExhibitList> gallery = m_gallery) {
        markup.AddToGallery = [gallery](const CTMGExtExhibitLoader& loader,
                                        const std::string& folder, const std::string& link) {
            gallery->AddExhibit(loader, folder, link);
        };
        // Prefix and suffix are copied now, but the page state is read through writing at each
        // call, so the address is that of the page in hand at that moment. Writing must not be
        // null when there is a gallery.
        markup.PageHRef = [writing = parts.Writing, sources = parts.SourceLinks.get(), &links,
                           prefix = s.URLPrefix, suffix = s.PageSuffix] {
            return PageHRef(*writing, sources, links, prefix, suffix);
        };
        // The gallery list is shared and can outlive this writer, yet this callback points into
        // the writer's own image map; the destructor takes it back.
        gallery->SetImageMap(
            [map = m_imageMap.get()](const std::string& html, const std::string& name) {
                return map->Exh_ImageMap(html, name, nullptr);
            });
    }
    return std::make_unique<CQVExhibitMarkup>(
        parts.Build, CQVExhibitMarkup::Settings::From(s, parts.Site), std::move(markup));
}

// Which exhibits of a person, event, source, citation or place a page shows, with their
// back-links and image maps.
std::shared_ptr<CQVExhibits> CQVExhibitWriterBuild::MakeEntries(const Parts& parts,
                                                                CQVPersonPageLinks& links) {
    CQVExhibits::Services entries;
    entries.Loader = parts.Exhibits;
    entries.Markup = m_markup.get();
    entries.CopyFile = [files = m_files.get()](CTMGExtExhibitLoader& loader) {
        files->Exh_CopyFile(loader);
    };
    entries.Formatter = parts.Formatter;
    entries.PeopleFilter = parts.PeopleFilter.get();
    entries.PageText = parts.PageText;
    entries.Events = m_events.get();
    entries.Names = m_names.get();
    entries.PagePerson = [&links] { return links.CurrentPerson; };
    // Back-links are read on exhibit pages: every person link names its page file.
    entries.PersonLink = [&links](int32_t person, const std::string& caption) {
        const int32_t remembered = links.PageBeingWritten;
        // A negative number means no page is in hand, the same test PageHRef makes. The earlier
        // number is put back before the link is returned, because the page being written goes on
        // using the same links object.
        links.PageBeingWritten = -1;
        std::string link = links.PersonPage_Link(person, caption);
        links.PageBeingWritten = remembered;
        return link;
    };
    entries.PersonName = [names = m_names.get()](int32_t person) {
        // A person whose primary name can't be loaded gets an empty name; a loaded one is turned
        // into HTML text here, so callers should not escape it again.
        return names->LoadPrimaryName(person) ? CStrings().HTMLText(names->FormatName(0))
                                              : std::string();
    };
    entries.SourceLink = [refIds = parts.SourceRefIDs,
                          sources = parts.SourceLinks](int32_t sourceNumber) {
        // With no cross index the reference number stays 0, and that is what Source_Link is asked
        // for.
        int32_t refId = 0;
        if (refIds)
            refIds->Lookup(sourceNumber, refId);
        return sources ? sources->Source_Link(refId) : std::string();
    };
    // The build's loader: its readers take what they need right after each load, and an
    // exhibit page is never written between a load and its reading.
    entries.CitationSource = [citations = parts.Citations](int32_t recNo) {
        // A missing loader or a record that does not load gives source 0.
        return citations && citations->LoadCitation(recNo) ? citations->MajSource : 0;
    };
    entries.FormatMemo = [memo = parts.MemoFormatter](const std::string& text) {
        return memo ? memo->FormatMemo(text) : text;
    };
    entries.ImageMap = [map = m_imageMap.get(), witnesses = m_witnesses.get()](
                           const std::string& html, const std::string& name, int32_t eventRecNo) {
        // Record number 0 stands for no event, so the map is made without witnesses.
        if (eventRecNo == 0)
            return map->Exh_ImageMap(html, name, nullptr);
        // One witness list serves all events in turn, so it is reset before each load. The map has
        // to be made before the next event's call reuses the list.
        witnesses->Reset();
        witnesses->LoadTag(eventRecNo, 0);
        return map->Exh_ImageMap(html, name, witnesses);
    };
    // The capture binds to the build's log itself, not to the field in parts, so it stays good
    // after parts is gone.
    entries.Log = [&log = parts.Build](int32_t level, const std::string& text) {
        log.SubComponent_Error(level, text);
    };
    // The result is shared, but it points at the markup, files, loaders and image map this writer
    // owns. Keeping a share does not keep those alive, so it must not be used after the writer is
    // destroyed.
    return std::make_shared<CQVExhibits>(CQVExhibits::Settings::From(parts.Settings, parts.Site),
                                         std::move(entries));
}

CQVExhibitWriterBuild::~CQVExhibitWriterBuild() {
    // This runs before the members are destroyed, so the gallery has dropped its callback by the
    // time the image map goes.
    if (m_gallery)
        m_gallery->SetImageMap(nullptr);
}
