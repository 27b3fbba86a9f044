#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

struct BuildSettings;
class CImageUtility;
class CQVCitationStack;
class CQVDFile;
class CScriptExhibit;
class CScriptPage;
class CTMGExtExhibitLoader;
class CTMGSentenceFormat;
class IBuildContext;
class ISharedWork;
class IScriptObject;
class PageFootnotes;

// The HTML of the exhibit the build's exhibit loader holds, in each form a page shows it: an
// embedded image (a thumbnail in a lightbox link, or at its own size), a link to an image or
// text exhibit page, embedded sound or film, a link to a sound or film file, and an embedded
// text. The link writers write the exhibit's own page the first time it is linked in a build.
// Image pages of the picture and gallery items are written here too.
class CQVExhibitMarkup {
public:
    struct Settings {
        std::string ExhibitFolder;    // where exhibit files are, with a trailing "/"
        std::string ExhibitFolderURL; // the same folder as a page sees it
        bool ResizeEmbeddedImages = false;
        int32_t EmbeddedWidth = 0;
        int32_t EmbeddedHeight = 0;
        bool TextIsPreformatted = false;
        std::string TagClose = ">";
        std::string LineBreak = "<br>";
        std::string URLPrefix;
        std::string PageSuffix = ".htm";
        // Default titles, HTML-encoded, and the title of an exhibit page without one.
        std::string ImageTitle, MediaTitle, TextTitle;
        std::string ExhibitPageName;

        static Settings From(const BuildSettings& build, const CQVDFile& site);
    };

    struct Thumbnail {
        std::string File;
        int32_t Width = 0;
    };

    struct Services {
        std::shared_ptr<CTMGExtExhibitLoader> Loader;
        // The page scripts' "Exhibit" on exhibit pages, and the page context of those pages.
        std::shared_ptr<CScriptExhibit> ScriptExhibit;
        std::shared_ptr<CScriptPage> PageContext;
        CTMGSentenceFormat* Formatter = nullptr;
        // The thumbnail of an image fitted into a box: its file name in the thumbnail folder
        // and its width, or an empty name when none could be made.
        std::function<Thumbnail(const std::string& source, const std::string& key, int32_t boxWidth,
                                int32_t boxHeight)>
            MakeThumbnail;
        // Its creator option decides whether image credits are shown.
        const CImageUtility* Images = nullptr;
        // Copies the loaded exhibit's file into the exhibit folder (and sets its file path to
        // the copy), and copies one more version of a sound or film under a name of its own
        // (its file name there, or "" when not copied).
        std::function<void(CTMGExtExhibitLoader&)> CopyFile;
        std::function<std::string(const std::string& source, int32_t exhibitId)> CopyMediaFile;
        // Copies a folder of files into the exhibit folder under the name given.
        std::function<void(const std::filesystem::path& folder, const std::string& name)>
            CopyFolder;
        CQVCitationStack* CitationStack = nullptr;
        // The footnote table page scripts cite into; an exhibit page has its own meanwhile.
        PageFootnotes* Footnotes = nullptr;
        // The image map of an embedded image, made again for the page (no witness list).
        std::function<std::string(const std::string& mapHTML, const std::string& mapName)> ImageMap;
        // The exhibit gallery's list: the exhibit with its folder and the page that shows it.
        std::function<void(const CTMGExtExhibitLoader&, const std::string& folder,
                           const std::string& link)>
            AddToGallery;
        // The link of the page being written.
        std::function<std::string()> PageHRef;
    };

    // Set in a process that writes pages for the build's main process: each exhibit page this
    // process writes first is announced there (kind 'P', the page's file name) and held.
    ISharedWork* Share = nullptr;
    // There, the exhibit page's file as the file writer captured it (CGroupFile::SetCapture).
    std::function<void(const std::filesystem::path& target, std::string bytes)> HoldPage;
    CQVExhibitMarkup(IBuildContext& build, Settings settings, Services services);
    ~CQVExhibitMarkup();
    CQVExhibitMarkup(const CQVExhibitMarkup&) = delete;
    CQVExhibitMarkup& operator=(const CQVExhibitMarkup&) = delete;

    // subjectName names the picture's link when the exhibit has no alt text, caption or
    // description: the person whose page shows it, or "".
    std::string Exh_ImageEmbed(const std::string& imageClass, const std::string& align,
                               const std::string& subjectName);
    std::string Exh_ScaledImage(const std::string& imageClass, const std::string& align,
                                const std::string& subjectName);
    std::string Exh_Image(const std::string& imageClass, const std::string& align,
                          const std::string& subjectName);
    int32_t DisplayWidth() const;
    std::string Exh_ImageLink();
    std::string Exh_MediaEmbed(bool isAudio);
    std::string Exh_MediaLink(bool isAudio);
    std::string Exh_TextEmbed(const std::string& textClass, const std::string& captionClass);
    std::string Exh_TextLink();
    // Writes the image page of a picture ("img" and its five-digit ID) every time it is called
    // and returns the page's file name.
    std::string MakeImagePage(CImageUtility& image);
    // Whether a thumbnail that opens in the lightbox was written since the last call; the call
    // clears it. The pages load the lightbox script by it.
    bool TakeLightbox();

    // "e", the exhibit's ID and the page suffix.
    std::string ExhibitPageName() const;
    // The ID of the loaded exhibit: TMG's exhibit ID, or its record number when it has none.
    int32_t ExhibitID() const;

    // In the main process: an announced exhibit page agrees with this build's pages; first
    // tells whether no page before wrote it.
    bool Agrees(const std::string& pageName, bool& first) const;
    // In the main process: takes an announced page written elsewhere.
    void Adopt(const std::string& pageName) { m_adopted.insert(pageName); }

private:
    class PageScope;

    std::string FileURL() const;
    std::string TypeIcon(const std::string& fallback) const;
    std::string IconTag(const std::string& icon, const std::string& title) const;
    std::string ClassList(const std::string& imageClass, const std::string& align) const;
    std::string ImageTail(const std::string& imageClass) const;
    std::string LinkedImageAlt(const std::string& subjectName) const;
    std::string FormatPlainText(const std::string& text) const;
    bool PageExists(const std::string& pageName) const;
    // Writes an exhibit's own page the first time it is linked.
    void WriteOnce(const std::string& pageName, const std::function<void()>& write);
    void AddToGallery(const std::string& link) const;
    // The address of the page being written, which embedded exhibits are recorded with.
    std::string PageBeingWritten() const;
    void WriteImagePage(const std::string& fileName, const std::string& fileSpec,
                        const std::string& title, const std::shared_ptr<IScriptObject>& exhibit);
    void WriteTextPage(const std::string& pageName);
    void WritePage(const std::string& fileSpec, const std::string& text);

    IBuildContext& m_build;
    Settings m_settings;
    Services m_services;
    // The exhibit pages written elsewhere and adopted, whose files may not be there yet, and
    // those this process announced. (Others are known by their files.)
    std::set<std::string> m_adopted;
    std::set<std::string> m_announced;
    bool m_writingOnce = false;
    bool m_lightboxAsked = false;
};
