/*
 * Makes the HTML that shows an exhibit, either embedded in the page being written or as a link,
 * and writes the pages that such links open. The embed and link methods read the exhibit from one
 * shared loader, so it has to be loaded before they are called, and some of them change its text
 * or link fields. Each of them also reports to the gallery list the address its box should open.
 * Image and text links make their page through WriteOnce, which skips a page that exists. The page
 * writers open a PageScope, fill the page context, run the layout's scripts and end in WritePage.
 */
#include "pages/CQVExhibitMarkup.h"

#include "foundation/CGroupFile.h"
#include "foundation/CStrings.h"
#include "foundation/HtmlLinks.h"
#include "foundation/ISharedWork.h"
#include "foundation/TextToolkit.h"
#include "media/CImageUtility.h"
#include "media/CQVThumbnail.h"
#include "narrative/CQVCitationStack.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/BuildSettings.h"
#include "pages/CitationContext.h"
#include "pages/IBuildContext.h"
#include "pages/PageFootnotes.h"
#include "platform/base/Ascii.h"
#include "platform/base/TextNoCase.h"
#include "sitedef/CQVDFile.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVTemplate.h"
#include "templating/CScriptExhibit.h"
#include "templating/CScriptPage.h"
#include "templating/PageSets.h"
#include "tmg/CTMGExtExhibitLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MaxMediaFiles = 16;
// Marks the place for the content in a layout: text pages put their text there, image pages a
// notice.
constexpr std::string_view PageData = "%%PAGE-DATA%%";

// The file name part of a path written either way.
std::string FileNamePart(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Looks at the name part alone, so "a.b/photo" has no extension. Letter case is kept; TypeIcon
// lowers it.
std::string Extension(const std::string& path) {
    const std::string name = FileNamePart(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// An attribute value from TMG or an image file with tags removed and markup escaped.
std::string Cleaned(const std::string& text) {
    return modQuorvel::HTMLAttribute("", text, false);
}

std::string Px(int32_t value) {
    return std::to_string(value);
}

} // namespace

// An exhibit page's own footnote table and a fresh exhibit page context; the footnote table of
// the page around it is current again afterwards, whatever happens meanwhile.
class CQVExhibitMarkup::PageScope {
public:
    PageScope(CQVExhibitMarkup& markup, PageSet pageSet)
        : m_context(markup.m_services.CitationStack),
          m_footnotes(markup.m_services.Footnotes, m_context.Table()) {
        // The page context is shared and is wiped here, so title and file names have to be set
        // after the scope is opened.
        if (CScriptPage* page = markup.m_services.PageContext.get()) {
            page->Reset();
            page->SetPageSet(pageSet);
        }
    }
    PageScope(const PageScope&) = delete;
    PageScope& operator=(const PageScope&) = delete;

private:
    // Declared before m_footnotes, which is built on its table. Members are destroyed in reverse
    // order, so the surrounding page's footnotes are current again before this table goes away.
    CitationContext m_context;
    PageFootnotes::Scope m_footnotes;
};

CQVExhibitMarkup::Settings CQVExhibitMarkup::Settings::From(const BuildSettings& build,
                                                            const CQVDFile& site) {
    const CStrings strings;
    Settings s;
    s.ExhibitFolder = build.ExhibitFolderPath;
    s.ExhibitFolderURL = build.ExhibitFolderURL;
    s.ResizeEmbeddedImages = build.ResizeEmbeddedImages;
    s.EmbeddedWidth = build.EmbeddedWidth;
    s.EmbeddedHeight = build.EmbeddedHeight;
    s.TextIsPreformatted = build.TextIsPreformatted;
    s.TagClose = build.TagClose;
    s.LineBreak = build.LineBreak;
    s.URLPrefix = build.URLPrefix;
    s.PageSuffix = build.PageSuffix;
    // The site's strings pass through HTMLText once, here; the exhibit page name, for one, is
    // later used as a page title as it stands.
    s.ImageTitle = strings.HTMLText(site.GetValue("Image Exhibit Strings.Title Message"));
    s.MediaTitle = strings.HTMLText(site.GetValue("Multimedia Exhibit Strings.Title Message"));
    s.TextTitle = strings.HTMLText(site.GetValue("Text Exhibit Strings.Title Message"));
    s.ExhibitPageName = strings.HTMLText(site.GetValue("Page Strings.Exhibit Page Name"));
    return s;
}

CQVExhibitMarkup::CQVExhibitMarkup(IBuildContext& build, Settings settings, Services services)
    : m_build(build), m_settings(std::move(settings)), m_services(std::move(services)) {}

CQVExhibitMarkup::~CQVExhibitMarkup() = default;

// The exhibit's own ID if it has a positive one, else its record number: ID 0 with record 37 gives
// 37. Page names and copied media files are numbered by it, while thumbnails are named by the
// record number.
int32_t CQVExhibitMarkup::ExhibitID() const {
    const CTMGExtExhibitLoader& loader = *m_services.Loader;
    return loader.ID > 0 ? loader.ID : loader.RecNo;
}

std::string CQVExhibitMarkup::ExhibitPageName() const {
    return "e" + std::to_string(ExhibitID()) + m_settings.PageSuffix;
}

// ---- common pieces

std::string CQVExhibitMarkup::FileURL() const {
    // The folders of FilePath are dropped and the name is lowered before escaping. On a server
    // that tells letter cases apart, the file in the exhibit folder therefore has to have a
    // lower-case name.
    const CStrings strings;
    return m_settings.ExhibitFolderURL + strings.EscapeBlanksAndPercents(strings.LowerCase(
                                             FileNamePart(m_services.Loader->FilePath)));
}

// Prefers an icon made for the file's extension: "Talk.PDF" looks for "pdficon.gif" in the output
// folder and takes the fallback when it is not there.
std::string CQVExhibitMarkup::TypeIcon(const std::string& fallback) const {
    const std::string extension = Ascii::Lower(Extension(m_services.Loader->FilePath));
    if (extension.empty())
        return fallback;
    const std::string icon = extension + "icon.gif";
    // With an error code a failed lookup counts as no icon instead of throwing.
    std::error_code error;
    return fs::is_regular_file(m_build.OutputFolder() / icon, error) ? icon : fallback;
}

std::string CQVExhibitMarkup::IconTag(const std::string& icon, const std::string& title) const {
    LinkSettings links;
    links.tagClose = m_settings.TagClose;
    // The icon is all its link shows: its alt text names the link.
    return Preferences::ImgTag(icon, modQuorvel::HTMLAttribute("", title, true),
                               "class=\"icon\"" + modQuorvel::HTMLAttribute("title", title, true),
                               links);
}

// For the class "pic" and the alignment "left" this gives "pic pic-scale picleft"; the style sheet
// needs a class for each alignment in use.
std::string CQVExhibitMarkup::ClassList(const std::string& imageClass,
                                        const std::string& align) const {
    std::string list = imageClass + " " + imageClass + "-scale";
    if (!align.empty())
        list += " " + imageClass + align;
    return list;
}

// The caption, the credit and the side-car text under an image, and the end of its block.
std::string CQVExhibitMarkup::ImageTail(const std::string& imageClass) const {
    const CTMGExtExhibitLoader& loader = *m_services.Loader;
    std::string out;
    if (!loader.Caption.empty())
        out += "<div class=\"" + imageClass + "c\">" + loader.Caption + "</div>";
    const CImageUtility* images = m_services.Images;
    if (images && images->IncludeCreator && !loader.ImageCreator.empty())
        out += modQuorvel::ImageCredit(images->CreatorPrefix, loader.ImageCreator);
    if (!loader.Text.empty())
        out += "<div class=\"exh-text\">" + loader.Text + "</div>";
    // Closes the block that Exh_Image or Exh_ScaledImage opened, so this has to be the last piece
    // of either.
    return out + "</div>";
}

// A plain text for a page: formatted, and kept as it is laid out when the site asks for that.
std::string CQVExhibitMarkup::FormatPlainText(const std::string& text) const {
    CTMGSentenceFormat* formatter = m_services.Formatter;
    if (!m_settings.TextIsPreformatted)
        return formatter ? formatter->FormatText(text) : text;
    // Line ends are kept away from the formatter, which would make them line-break tags; a
    // CR LF pair is one line end.
    std::string t = Text::ReplaceAll(Text::ReplaceAll(text, "\r\n", "\f"), "\r", "\f");
    if (formatter)
        t = formatter->FormatText(t);
    // The form feeds become line ends again after formatting: "a", CR LF, "b", CR, "c" comes out
    // as three lines, each ended the same way. A form feed that was in the text from the start
    // turns into a line end too.
    return "<pre>\r\n" + Text::ReplaceAll(t, "\f", "\r\n") + "</pre>\r\n";
}

bool CQVExhibitMarkup::PageExists(const std::string& pageName) const {
    // Asked before the other two places because a page announced by this process has to be
    // reported as used again each time. Names get into this set in WriteOnce while Share is set.
    if (m_announced.contains(pageName)) {
        Share->Uses('P', pageName, {});
        return true;
    }
    if (m_adopted.contains(pageName))
        return true;
    // A lookup that fails counts as a missing page, so the page is written.
    std::error_code error;
    return fs::exists(m_build.OutputFolder() / pageName, error);
}

// Runs write only for a page that PageExists does not know. With Share set, the work is bracketed
// by Begin and End, and WritePage relies on the flag that is raised in between.
void CQVExhibitMarkup::WriteOnce(const std::string& pageName, const std::function<void()>& write) {
    if (PageExists(pageName))
        return;
    if (Share)
        Share->Begin('P', pageName);
    struct Writing {
        bool& flag;
        explicit Writing(bool& f) : flag(f) { flag = true; }
        // Lowered in the destructor so that an exception from write does not leave the flag
        // standing for later pages.
        ~Writing() { flag = false; }
    };
    {
        Writing writing(m_writingOnce);
        write();
    }
    if (Share) {
        // Reached only when write has returned. After an exception the page is neither ended nor
        // announced, so it does not pass for a finished one.
        Share->End({});
        m_announced.insert(pageName);
    }
}

// The answer is in first: true when the page is neither adopted nor on disk. Unlike PageExists,
// this records no use.
bool CQVExhibitMarkup::Agrees(const std::string& pageName, bool& first) const {
    std::error_code error;
    first = !m_adopted.contains(pageName) && !fs::exists(m_build.OutputFolder() / pageName, error);
    return true;
}

void CQVExhibitMarkup::AddToGallery(const std::string& link) const {
    // The arguments match CQVExhibitList::AddExhibit, which builds a file path from the folder;
    // that is why the folder's path is passed and not its URL.
    if (m_services.AddToGallery)
        m_services.AddToGallery(*m_services.Loader, m_settings.ExhibitFolder, link);
}

std::string CQVExhibitMarkup::PageBeingWritten() const {
    return m_services.PageHRef ? m_services.PageHRef() : std::string();
}

void CQVExhibitMarkup::WritePage(const std::string& fileSpec, const std::string& text) {
    CGroupFile file(m_build.OutputFolder());
    file.SetUTF8(true);
    // MakeImagePage does not go through WriteOnce itself, so its call can arrive here with the
    // flag down and is refused; pages made for links arrive with it raised. Their text is captured
    // through HoldPage.
    if (Share) {
        // Image pages written on a script's demand carry a number counted over all pages.
        if (!m_writingOnce || !HoldPage)
            Share->Refuse();
        file.SetCapture(HoldPage);
    }
    file.FileOut(fileSpec, text);
}

// ---- images

std::string CQVExhibitMarkup::Exh_ImageEmbed(const std::string& imageClass,
                                             const std::string& align,
                                             const std::string& subjectName) {
    const CTMGExtExhibitLoader& loader = *m_services.Loader;
    // One side over the limit is enough. With a box of 400 by 300, a picture of 500 by 200 is
    // scaled and one of 300 by 200 is shown as it is.
    const bool scale =
        m_settings.ResizeEmbeddedImages &&
        (loader.Height > m_settings.EmbeddedHeight || loader.Width > m_settings.EmbeddedWidth);
    std::string out = scale ? Exh_ScaledImage(imageClass, align, subjectName)
                            : Exh_Image(imageClass, align, subjectName);
    // An embedded picture has no page of its own, so its gallery box leads to the page that shows
    // it.
    AddToGallery(PageBeingWritten());
    return out;
}

// The picture is all its link shows, so its alt text names the link: its own alt text, else
// its caption or description, else the name of the person whose page shows it, else the
// site's title for pictures.
std::string CQVExhibitMarkup::LinkedImageAlt(const std::string& subjectName) const {
    const CTMGExtExhibitLoader& loader = *m_services.Loader;
    for (const std::string* text : {&loader.AltText, &loader.Caption, &loader.Descript,
                                    &subjectName, &m_settings.ImageTitle}) {
        // Each candidate is tested after cleaning, so a caption made of nothing but tags or blanks
        // is passed over for the next text.
        const std::string alt = Cleaned(*text);
        if (const std::string_view trimmed = Text::TrimBlanks(alt); !trimmed.empty())
            return std::string(trimmed);
    }
    return {};
}

std::string CQVExhibitMarkup::Exh_Image(const std::string& imageClass, const std::string& align,
                                        const std::string& subjectName) {
    const CTMGExtExhibitLoader& loader = *m_services.Loader;
    const std::string url = FileURL();
    // A mapped image takes its size from the picture, so that the hot spots stay in place.
    const bool mapped = !loader.MapHTML.empty();
    const int32_t width = mapped ? loader.Width : DisplayWidth();
    std::string out = "<div class=\"" + ClassList(imageClass, align) + "\"";
    // A width below 1 means that the size is not known; without style and attribute the browser
    // uses the picture's own size.
    if (width >= 1)
        out += " style=\"width:" + Px(width) + "px;\"";
    out += ">";
    out += loader.MapHTML;
    out += "<a href=\"" + url + "\">";
    out += "<img alt=\"" + LinkedImageAlt(subjectName) + "\"";
    if (mapped)
        out += " usemap=\"#" + loader.MapName + "\"";
    else if (width >= 1)
        out += " width=\"" + Px(width) + "\"";
    out += " title=\"" + Cleaned(loader.Caption) + "\" src=\"" + url + "\" " + m_settings.TagClose;
    out += "</a>";
    return out + ImageTail(imageClass);
}

// The width an image is shown at without a thumbnail: its own, but while the site shrinks
// embedded images never more than fits the embedding box (a picture whose thumbnail could not
// be made would otherwise be shown at any size its file claims).
int32_t CQVExhibitMarkup::DisplayWidth() const {
    const CTMGExtExhibitLoader& loader = *m_services.Loader;
    const int32_t boxWidth = m_settings.EmbeddedWidth;
    const int32_t boxHeight = m_settings.EmbeddedHeight;
    // Without shrinking, or with a size missing, the stored width is returned as it is, which may
    // be 0; Exh_Image then writes no width.
    if (!m_settings.ResizeEmbeddedImages || loader.Width < 1 || boxWidth < 1 || boxHeight < 1)
        return loader.Width;
    // Starting at 1 means that a small picture is never enlarged. For 1600 by 1200 in a box of 400
    // by 200 the width asks for 0.25 and the height for about 0.167; the smaller wins and gives
    // 267.
    double scale = 1.0;
    scale = std::min(scale, static_cast<double>(boxWidth) / loader.Width);
    if (loader.Height >= 1)
        scale = std::min(scale, static_cast<double>(boxHeight) / loader.Height);
    // A very tall picture can round to 0: 10 by 100000 in a height of 300 gives 0.03. The floor of
    // 1 matters because Exh_Image takes anything lower as unknown and would show the picture at
    // full size.
    return std::max<int32_t>(1, static_cast<int32_t>(std::lround(loader.Width * scale)));
}

std::string CQVExhibitMarkup::Exh_ScaledImage(const std::string& imageClass,
                                              const std::string& align,
                                              const std::string& subjectName) {
    const CTMGExtExhibitLoader& loader = *m_services.Loader;
    // Named by record number with the prefix "e", where the gallery boxes use "et", so the two
    // thumbnails of one exhibit have different names.
    const Thumbnail thumbnail =
        m_services.MakeThumbnail
            ? m_services.MakeThumbnail(loader.InputPath, "e" + std::to_string(loader.RecNo),
                                       m_settings.EmbeddedWidth, m_settings.EmbeddedHeight)
            : Thumbnail();
    // Without a thumbnail of its own the picture is shown whole; the thumbnail maker's sizes
    // are those of some earlier picture then.
    if (thumbnail.File.empty())
        return Exh_Image(imageClass, align, subjectName);
    const int32_t width = thumbnail.Width;
    const std::string title = loader.Caption.empty() ? m_settings.ImageTitle : loader.Caption;
    const bool hasMap = !loader.MapHTML.empty();
    std::string out =
        "<div class=\"" + ClassList(imageClass, align) + "\" style=\"width:" + Px(width) + "px;\">";
    // The map's coordinates fit the full picture, so it goes through the ImageMap callback here
    // instead of being attached to the smaller thumbnail by "usemap", as Exh_Image does with the
    // full picture.
    if (hasMap && m_services.ImageMap)
        out += m_services.ImageMap(loader.MapHTML, loader.MapName);
    out += "<a";
    // The id follows from the map's name, "map12" giving "img12".
    if (hasMap)
        out += " id=\"" + Text::ReplaceAll(loader.MapName, "map", "img") + "\"";
    out += " class=\"qvlb qvlbImage\" href=\"" + FileURL() + "\"" +
           modQuorvel::HTMLAttribute("title", title, true) + ">";
    out += "<img alt=\"" + LinkedImageAlt(subjectName) + "\" src=\"" + CQVThumbnail::FolderName +
           "/" + thumbnail.File + "\" width=\"" + Px(width) + "\"" + m_settings.TagClose;
    out += "</a>";
    out += ImageTail(imageClass);
    // Set only once a thumbnail box has been made; the fallback to Exh_Image above asks for no
    // lightbox.
    m_lightboxAsked = true;
    return out;
}

// Returns the request and clears it in one step, so several scaled images since the last call are
// reported once and do not carry over to the next page.
bool CQVExhibitMarkup::TakeLightbox() {
    return std::exchange(m_lightboxAsked, false);
}

std::string CQVExhibitMarkup::Exh_ImageLink() {
    CTMGExtExhibitLoader& loader = *m_services.Loader;
    const std::string title = loader.Caption.empty() ? m_settings.ImageTitle : loader.Caption;
    // Kept apart from title: the icon falls back to the site's title for pictures, but the page
    // needs to see an empty caption so that it can fall back to the exhibit page name.
    const std::string titleText = loader.Caption.empty() ? std::string() : Cleaned(loader.Caption);
    if (m_services.ScriptExhibit)
        m_services.ScriptExhibit->TitleText = titleText;
    const std::string icon = TypeIcon("picicon.gif");
    std::string target, out;
    // A document is opened directly, so no exhibit page is written for it.
    if (loader.IsDocument) {
        target = FileURL();
        out = loader.LinkText.empty()
                  ? "<a href=\"" + target + "\">" + IconTag(icon, title) + "</a>"
                  : loader.LinkTextHTML(target);
    } else {
        target = ExhibitPageName();
        loader.LinkDocument = target;
        // Several links to one exhibit share a page; as the count is taken inside the callback, it
        // rises once for the page and not once for each link.
        WriteOnce(target, [&] {
            WriteImagePage("e" + std::to_string(ExhibitID()), target,
                           titleText.empty() ? m_settings.ExhibitPageName : titleText,
                           m_services.ScriptExhibit);
            m_build.CountPages(IBuildContext::ExhibitPages);
        });
        const std::string url = m_settings.URLPrefix + target;
        out = loader.LinkText.empty() ? "<a href=\"" + url + "\">" + IconTag(icon, title) + "</a>"
                                      : loader.LinkTextHTML(url);
    }
    // The gallery gets the target without the URL prefix that the link in the page carries.
    AddToGallery(target);
    return out;
}

// ---- exhibit pages

void CQVExhibitMarkup::WriteImagePage(const std::string& fileName, const std::string& fileSpec,
                                      const std::string& title,
                                      const std::shared_ptr<IScriptObject>& exhibit) {
    // Has to come before the page's names are set, because the scope resets the page context.
    PageScope scope(*this, PageSet::ImagePages);
    const std::shared_ptr<CScriptPage>& page = m_services.PageContext;
    if (page) {
        page->SetFileName(fileName);
        page->SetFileSpec(fileSpec);
        page->Title = title;
    }
    // Without layouts the text starts empty, and the page is still run and written.
    const CQVTemplate* layouts = m_build.PageSetLayouts();
    // The page is made wholly by the scripts of its layout.
    std::string text = Text::ReplaceAll(
        layouts ? layouts->GetTemplate(PageSets::Number(PageSet::ImagePages)) : std::string(),
        PageData, "Invalid " + PageSets::Name(PageSet::ImagePages) + " Content Script");
    // Scripts reach the object under the name "Exhibit": the current exhibit for a link's page,
    // the caller's image for one from MakeImagePage.
    text = m_build.PageScriptHost().Script_RunPageFully(page, std::move(text), exhibit, "Exhibit");
    WritePage(fileSpec, text);
}

std::string CQVExhibitMarkup::MakeImagePage(CImageUtility& image) {
    char number[16];
    // Padded to five digits: ID 42 gives "img00042". Longer numbers keep all their digits, and the
    // buffer has room for any 32-bit value.
    std::snprintf(number, sizeof number, "%05d", image.ID);
    const std::string fileName = std::string("img") + number;
    const std::string fileSpec = fileName + m_settings.PageSuffix;
    // Caption and name come from the image file or its path: text, never markup.
    const std::string title =
        CStrings().HTMLText(image.Caption.empty() ? image.Name : image.Caption);
    // The page scripts see the caller's image for as long as the page is written, with the
    // texts it read from the file made safe to write into the page as they are.
    struct SafeTexts {
        CImageUtility& image;
        std::string caption, description;
        // Puts the caller's own texts back when the function is left, also by an exception.
        ~SafeTexts() {
            image.Caption = caption;
            image.ImageDescription = description;
        }
    } restore{image, image.Caption, image.ImageDescription};
    image.Caption = CStrings().HTMLText(restore.caption);
    image.ImageDescription = CStrings().HTMLText(restore.description);
    // Shares no ownership: the pointer has an empty owner, so releasing it never deletes the
    // caller's image. It is valid only during this call, and nothing may keep it longer.
    std::shared_ptr<IScriptObject> exhibit(std::shared_ptr<void>(), &image);
    WriteImagePage(fileName, fileSpec, title, exhibit);
    return fileSpec;
}

void CQVExhibitMarkup::WriteTextPage(const std::string& pageName) {
    CTMGExtExhibitLoader& loader = *m_services.Loader;
    // A folder beside the text named like it holds the text's own pictures and pages.
    if (!loader.FilePath.empty()) {
        const fs::path source(loader.FilePath);
        // For "notes/talk.htm" this is "notes/talk", and it is copied under the name "talk", so
        // that relative links in the text still find their files.
        fs::path folder = source;
        folder.replace_extension();
        std::error_code error;
        if (fs::is_directory(folder, error) && m_services.CopyFolder)
            m_services.CopyFolder(folder, source.stem().string());
    }
    PageScope scope(*this, PageSet::ImagePages);
    CTMGSentenceFormat* formatter = m_services.Formatter;
    bool isTemplate = false;
    if (loader.IsHTML) {
        if (formatter) {
            // The formatter is shared, so its mode is switched for this text and then set back to
            // what it was.
            const bool wasHTML = formatter->TextIsHTML();
            formatter->SetTextIsHTML(true);
            loader.Text = formatter->FormatText(loader.Text);
            formatter->SetTextIsHTML(wasHTML);
        }
        // A bare html tag, in either letter case, marks the text as a complete page that takes the
        // place of the layout.
        isTemplate = Ascii::Lower(loader.Text).find("<html>") != std::string::npos;
    } else {
        loader.Text = FormatPlainText(loader.Text);
    }
    std::string text;
    const std::shared_ptr<CScriptPage>& page = m_services.PageContext;
    if (isTemplate) {
        // The text is data from the project: its own script blocks are shown, never run; only
        // the program's layout scripts run on a page.
        text = Text::ReplaceAll(loader.Text, "<%", "&lt;%");
    } else {
        if (page) {
            // The scope started the page as an image page; a text set into a layout uses that of
            // the user pages, so the page set has to follow before the scripts run.
            page->SetPageSet(PageSet::UserPages);
        }
        const CQVTemplate* layouts = m_build.PageSetLayouts();
        text = layouts ? layouts->GetTemplate(PageSets::Number(PageSet::UserPages)) : std::string();
    }
    // Counted here, not by the caller as for image pages, so Exh_TextLink must not count the page
    // again.
    m_build.CountPages(IBuildContext::ExhibitPages);
    if (page) {
        page->Title = loader.Caption.empty() ? m_settings.ExhibitPageName : Cleaned(loader.Caption);
        page->SetFileName("e" + std::to_string(ExhibitID()));
        page->SetFileSpec(pageName);
    }
    // The layout's scripts run before the text goes in, so the text is never run as script.
    if (text.find("<%") != std::string::npos)
        text = m_build.PageScriptHost().Script_RunPageFully(page, std::move(text));
    // Fills the first placeholder only, in any letter case; a layout without one leaves the text
    // out.
    text = Text::ReplaceFirstNoCase(text, PageData, loader.Text);
    WritePage(pageName, text);
}

// ---- sound and film

std::string CQVExhibitMarkup::Exh_MediaEmbed(bool isAudio) {
    const CTMGExtExhibitLoader& loader = *m_services.Loader;
    const std::string title = loader.Caption.empty() ? m_settings.MediaTitle : loader.Caption;
    if (m_services.ScriptExhibit)
        m_services.ScriptExhibit->TitleText = Cleaned(title);
    std::string out = "<div" + modQuorvel::HTMLAttribute("title", title, true) +
                      (isAudio ? " class=\"qv-audio\"><div class=\"qv-mc\">"
                               : " class=\"qv-video\"><div class=\"qv-mc\">");
    if (!loader.Caption.empty())
        out += "<div class=\"mec\">" + loader.Caption + "</div>";
    out += isAudio ? "<audio controls preload=\"none\">" : "<video controls preload=\"metadata\">";
    // FilePaths can list several versions of one recording, parted by bars; without it the single
    // input file is used.
    const std::string paths = loader.FilePaths.empty() ? loader.InputPath : loader.FilePaths;
    const CStrings strings;
    std::size_t start = 0;
    // After the last part start lies one past the end, which stops the loop. Empty parts are
    // skipped but still counted: "a.mp4||b.webm" takes three of the allowed rounds and gives two
    // sources.
    for (std::size_t count = 0; start <= paths.size() && count < MaxMediaFiles; ++count) {
        std::size_t bar = paths.find('|', start);
        if (bar == std::string::npos)
            bar = paths.size();
        const std::string path = paths.substr(start, bar - start);
        start = bar + 1;
        if (path.empty() || !m_services.CopyMediaFile)
            continue;
        // Each version gets a name no other exhibit file of the build has.
        const std::string name = m_services.CopyMediaFile(path, ExhibitID());
        // No name back from the copy means no source line, so the player does not point to a file
        // that was not copied.
        if (!name.empty())
            out += "<source src=\"" + m_settings.ExhibitFolderURL +
                   strings.EscapeBlanksAndPercents(name) + "\">";
    }
    out += isAudio ? "</audio>" : "</video>";
    // An embedded sound or film has no page of its own: its box leads to the page that plays it.
    AddToGallery(PageBeingWritten());
    return out + "</div></div>";
}

std::string CQVExhibitMarkup::Exh_MediaLink(bool isAudio) {
    const CTMGExtExhibitLoader& loader = *m_services.Loader;
    const std::string target = FileURL();
    // Added before the early return below, so a link made of text is listed as well. The box opens
    // the media file itself, as there is no page for it.
    AddToGallery(target);
    if (!loader.LinkText.empty())
        return loader.LinkTextHTML(target);
    const std::string title = loader.Caption.empty() ? m_settings.MediaTitle : loader.Caption;
    if (m_services.ScriptExhibit)
        m_services.ScriptExhibit->TitleText = Cleaned(title);
    const std::string icon = TypeIcon(isAudio ? "wavicon.gif" : "aviicon.gif");
    return "<a href=\"" + target + "\">" + IconTag(icon, title) + "</a>";
}

// ---- texts

std::string CQVExhibitMarkup::Exh_TextEmbed(const std::string& textClass,
                                            const std::string& captionClass) {
    CTMGExtExhibitLoader& loader = *m_services.Loader;
    const std::string open =
        textClass.empty() ? std::string() : "<div class=\"" + textClass + "\">";
    std::string body;
    // An HTML text may be a whole document; only its body can stand inside another page. The
    // loader's text stays unchanged in this case.
    if (loader.IsHTML) {
        body = CStrings().BodyContent(loader.Text);
    } else {
        body = FormatPlainText(loader.Text);
        // The loader now holds the formatted text, so the exhibit has to be loaded anew before it
        // is formatted again.
        loader.Text = body;
    }
    AddToGallery(PageBeingWritten());
    std::string caption;
    if (!loader.Caption.empty()) {
        // Without a class the caption follows the text after a line break, unformatted and with no
        // block of its own.
        if (captionClass.empty()) {
            caption = m_settings.LineBreak + loader.Caption;
        } else {
            caption = "<div class=\"" + captionClass + "\">" +
                      (m_services.Formatter ? m_services.Formatter->FormatText(loader.Caption)
                                            : loader.Caption) +
                      "</div>";
        }
    }
    // The closing tag depends on whether a block was opened, which keeps the tags in balance when
    // no text class is given.
    return open + body + caption + (open.empty() ? "" : "</div>");
}

std::string CQVExhibitMarkup::Exh_TextLink() {
    CTMGExtExhibitLoader& loader = *m_services.Loader;
    const std::string title = loader.Caption.empty() ? m_settings.TextTitle : loader.Caption;
    // Keeps scripts from seeing the title of an exhibit handled earlier.
    if (m_services.ScriptExhibit)
        m_services.ScriptExhibit->TitleText.clear();
    if (loader.IsDocument) {
        // The link leads to the file itself, so the file is copied before its address is given
        // out.
        if (m_services.CopyFile)
            m_services.CopyFile(loader);
        const std::string target = FileURL();
        AddToGallery(target);
        return loader.LinkText.empty() ? "<a href=\"" + target + "\">" +
                                             IconTag(TypeIcon("docicon.gif"), title) + "</a>"
                                       : loader.LinkTextHTML(target);
    }
    const std::string pageName = ExhibitPageName();
    // Set before the page is written, so that it is in place while the page's scripts run, and set
    // as well when the page exists already.
    loader.LinkDocument = pageName;
    WriteOnce(pageName, [&] { WriteTextPage(pageName); });
    AddToGallery(pageName);
    const std::string url = m_settings.URLPrefix + pageName;
    // The plain document icon is used whatever the file's extension, because this link opens a
    // page and not the file.
    return loader.LinkText.empty()
               ? "<a href=\"" + url + "\">" + IconTag("docicon.gif", title) + "</a>"
               : loader.LinkTextHTML(url);
}
