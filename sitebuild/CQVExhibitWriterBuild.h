#pragma once

#include <functional>
#include <memory>
#include <string>

class CQVBuild;
class CQVExhibitFiles;
class CQVExhibitMarkup;
class CQVExhibits;
class CQVImageMap;
class CQVPersonPageLinks;
class CQVThumbnail;
class CTMGDB;
class CTMGEventLoader;
class CTMGNameLoader;
class CTMGWitnessList;

// The build's exhibit writer made with the helper objects: what person entries, source pages,
// place pages and custom indexes call for exhibits (the build's output ExhibitEntries), the
// page scripts' exhibit page links and back-links, and the exhibit pages themselves. Made with
// the person pages, whose links it uses; let go of with them.
class CQVExhibitWriterBuild {
public:
    // needLightbox: the person page being written shows a picture in a lightbox.
    CQVExhibitWriterBuild(CQVBuild& build, CTMGDB& db, CQVPersonPageLinks& links,
                          std::function<void()> needLightbox);
    ~CQVExhibitWriterBuild();
    CQVExhibitWriterBuild(const CQVExhibitWriterBuild&) = delete;
    CQVExhibitWriterBuild& operator=(const CQVExhibitWriterBuild&) = delete;

    CQVExhibits& Exhibits() { return *m_exhibits; }
    CQVExhibitMarkup& Markup() { return *m_markup; }
    // The image maps of pictures outside the exhibits (no witness list).
    const CQVImageMap& ImageMapper() const { return *m_imageMap; }

private:
    std::unique_ptr<CQVExhibitMarkup> MakeMarkup(CQVPersonPageLinks& links,
                                                 std::function<void()> needLightbox);
    std::shared_ptr<CQVExhibits> MakeEntries(CQVPersonPageLinks& links);

    CQVBuild& m_build;
    // The back-links and image maps read events and names in the middle of other writers'
    // work, so they have loaders of their own.
    std::shared_ptr<CTMGEventLoader> m_events;
    std::unique_ptr<CTMGNameLoader> m_names;
    std::unique_ptr<CTMGWitnessList> m_witnesses;
    std::unique_ptr<CQVImageMap> m_imageMap;
    std::shared_ptr<CQVExhibitFiles> m_files;
    std::shared_ptr<CQVThumbnail> m_thumbnail;
    std::unique_ptr<CQVExhibitMarkup> m_markup;
    std::shared_ptr<CQVExhibits> m_exhibits;
};
