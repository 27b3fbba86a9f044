#pragma once

#include "narrative/CTMGWitnessList.h"
#include "tmg/CTMGNameLoader.h"

#include <functional>
#include <memory>
#include <string>

struct BuildSettings;
class CImageUtility;
class CQVDFile;
class CQVExhibitFiles;
class CQVExhibitList;
class CQVExhibitMarkup;
class CQVExhibits;
class CQVCitationStack;
class CQVMemoFormatter;
class CQVPeopleFilter;
class CQVSourceLinks;
class CScriptExhibit;
class CScriptPage;
class CStringBuilder;
class CTMGCitationLoader;
class CTMGCrossIndex;
class CTMGExtExhibitLoader;
class CTMGPersonNumbers;
class CTMGSentenceFormat;
class PageFootnotes;
struct PageBeingWritten;
class CQVImageMap;
class CQVPersonPageLinks;
class CQVThumbnail;
class CTMGEventLoader;
class IBuildContext;

// The build's exhibit writer: what person entries, source pages, place pages and custom
// indexes call for exhibits (the build's output ExhibitEntries), the page scripts' exhibit
// page links and back-links, and the exhibit pages themselves. Made with the person pages,
// whose links it uses; let go of with them.
class CQVExhibitWriterBuild {
public:
    // What the writer is made of, made by the build's assembly.
    struct Parts {
        // The build's log, settings and site, and the image facts of its pictures.
        IBuildContext& Build;
        const BuildSettings& Settings;
        const CQVDFile& Site;
        std::shared_ptr<CImageUtility> Images;
        // The exhibits, citations, sources and people the exhibits and their back-links show,
        // and the person numbers and people filter of the image maps' hot spots.
        std::shared_ptr<CTMGExtExhibitLoader> Exhibits;
        std::shared_ptr<CTMGCitationLoader> Citations;
        const CTMGCrossIndex* SourceRefIDs = nullptr;
        std::shared_ptr<CTMGPersonNumbers> PersonNumbers;
        std::shared_ptr<CQVPeopleFilter> PeopleFilter;
        // The files, thumbnails and gallery list of the build's exhibits; the gallery list may
        // be null.
        std::shared_ptr<CQVExhibitFiles> Files;
        std::shared_ptr<CQVThumbnail> Thumbnail;
        std::shared_ptr<CQVExhibitList> Gallery;
        // The page scripts' Exhibit object and the page context of exhibit pages; may be null.
        std::shared_ptr<CScriptExhibit> ScriptExhibit;
        std::shared_ptr<CScriptPage> ExhibitPage;
        // Captions, memos and footnotes of exhibit pages, the page text of entries, and what
        // the build is writing, which a gallery links back to.
        CTMGSentenceFormat* Formatter = nullptr;
        std::shared_ptr<CQVMemoFormatter> MemoFormatter;
        CQVCitationStack* CitationStack = nullptr;
        PageFootnotes* Footnotes = nullptr;
        std::shared_ptr<CQVSourceLinks> SourceLinks;
        CStringBuilder* PageText = nullptr;
        const PageBeingWritten* Writing = nullptr;
        // The back-links and image maps read events and names in the middle of other writers'
        // work, so they have loaders of their own, opened on the project.
        std::shared_ptr<CTMGEventLoader> Events;
        std::unique_ptr<CTMGNameLoader> Names;
        // The witnesses an event's exhibit map links, without the virtual ones.
        std::unique_ptr<CTMGWitnessList> Witnesses;
    };

    CQVExhibitWriterBuild(Parts parts, CQVPersonPageLinks& links);
    ~CQVExhibitWriterBuild();
    CQVExhibitWriterBuild(const CQVExhibitWriterBuild&) = delete;
    CQVExhibitWriterBuild& operator=(const CQVExhibitWriterBuild&) = delete;

    CQVExhibits& Exhibits() { return *m_exhibits; }
    CQVExhibitMarkup& Markup() { return *m_markup; }
    // The image maps of pictures outside the exhibits (no witness list).
    const CQVImageMap& ImageMapper() const { return *m_imageMap; }

private:
    std::unique_ptr<CQVExhibitMarkup> MakeMarkup(const Parts& parts, CQVPersonPageLinks& links);
    std::shared_ptr<CQVExhibits> MakeEntries(const Parts& parts, CQVPersonPageLinks& links);

    std::shared_ptr<CTMGEventLoader> m_events;
    std::unique_ptr<CTMGNameLoader> m_names;
    std::unique_ptr<CTMGWitnessList> m_witnesses;
    std::unique_ptr<CQVImageMap> m_imageMap;
    std::shared_ptr<CQVExhibitFiles> m_files;
    std::shared_ptr<CQVThumbnail> m_thumbnail;
    // The exhibit galleries' list, which takes its image maps from this writer while it lives.
    std::shared_ptr<CQVExhibitList> m_gallery;
    std::unique_ptr<CQVExhibitMarkup> m_markup;
    std::shared_ptr<CQVExhibits> m_exhibits;
};
