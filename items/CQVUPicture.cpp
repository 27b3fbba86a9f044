/*
 * Turns one picture item into HTML: the full image, a plain thumbnail, or a thumbnail that links
 * to the image or to its page. GetSubPageContent must store the item first, since the helpers read
 * it from m_item. PictureHtml loads the file into a shared image utility, whose texts and image
 * map the later steps read and partly overwrite, so the order of those steps matters. The lightbox
 * script is decided from the settings alone, after the HTML.
 */
#include "items/CQVUPicture.h"

#include "foundation/CStrings.h"
#include "foundation/Escape.h"
#include "foundation/HtmlLinks.h"
#include "foundation/Utility.h"
#include "foundation/XML_Utilities.h"
#include "media/CImageUtility.h"
#include "sitedef/XmlDoc.h"

#include <utility>

namespace {

std::string Child(XmlNode item, const char* name, const std::string& fallback = {}) {
    return XmlDoc::ChildText(item, name, fallback);
}

} // namespace

CQVUPicture::CQVUPicture(UserItemServices services) : CQVUImageItem(std::move(services)) {}

std::string CQVUPicture::GetSubPageContent(XmlNode item, CScriptPage& page, const std::string&) {
    m_item = item;
    std::string html = PictureHtml();
    AddLightBoxScript(page);
    return html;
}

std::string CQVUPicture::PictureHtml() {
    const std::string name = Child(m_item, "title");
    std::string path;
    // An empty title and "none" in any case are not looked up; they end in the same log line and
    // empty result as a file that was not found.
    if (!name.empty() && CStrings().LowerCase(name) != "none" && Services().GraphicPath)
        path = Services().GraphicPath(name);
    if (path.empty()) {
        Log(2, "Unable to find image file for Picture User Item '" + name + "'");
        return {};
    }
    if (!CanWriteImages())
        return {};
    CImageUtility& image = Images();
    if (!image.Load(path, true, true))
        return {};
    const std::string option = Child(m_item, "thumb-option", "None");
    const std::string alt = Child(m_item, "alt-text");
    // The item's alternative text wins over the one loaded with the image.
    m_altText = alt.empty() ? image.AltText : alt;
    // Converted once before the cases split, so each of them finds a map that is ready to be
    // written.
    if (!image.MapHTML.empty())
        image.MapHTML = PageImageMap();
    if (option == "Thumbnail only")
        return GetThumbnailHtml(path);
    if (option == "Thumbnail link to image")
        return GetThumbnailLightboxHtml(path, false);
    if (option == "Thumbnail link to page")
        return GetThumbnailLightboxHtml(path, true);
    // "None" and any unknown option show the full image.
    return GetImageHtml(path);
}

std::string CQVUPicture::GetImageHtml(const std::string& path) {
    const CImageUtility& image = Images();
    const bool hasMap = !image.MapHTML.empty();
    std::string out;
    // The areas of a map fit the image only at its own size.
    AppendBlockStart(out, !hasMap, image.Width);
    out += image.MapHTML;
    const bool linked = AppendLinkStart(out);
    // The path is passed only for a linked image, because a non-empty path makes AppendImageTag
    // look for a substitute when the alternative text is empty.
    AppendImageTag(out, SiteImagePath(path), image.Width, true, linked ? path : std::string());
    if (linked)
        out += "</a>";
    AppendCaption(out);
    out += "</div>";
    return out;
}

std::string CQVUPicture::GetThumbnailHtml(const std::string& path) {
    const auto [boxWidth, boxHeight] = GetThumbnailBox();
    // The block takes the width of the thumbnail actually made, not that of the box asked for.
    // When none can be made, the picture is left out.
    const std::optional<Thumbnail> thumbnail = MakeThumbnail(path, boxWidth, boxHeight);
    if (!thumbnail)
        return {};
    std::string out;
    AppendBlockStart(out, true, thumbnail->Width);
    const bool linked = AppendLinkStart(out);
    AppendImageTag(out, thumbnail->Src, thumbnail->Width, false, linked ? path : std::string());
    if (linked)
        out += "</a>";
    AppendCaption(out);
    out += "</div>";
    return out;
}

// The link leads to the image or its page, so the item's own link address is not used here.
std::string CQVUPicture::GetThumbnailLightboxHtml(const std::string& path, bool toPage) {
    const auto [boxWidth, boxHeight] = GetThumbnailBox();
    const std::optional<Thumbnail> thumbnail = MakeThumbnail(path, boxWidth, boxHeight);
    if (!thumbnail)
        return {};
    CImageUtility& image = Images();
    std::string out;
    std::string linkId;
    if (!image.MapHTML.empty()) {
        // The map stands before the block; the lightbox pairs it with the link by its digits.
        // It was made for the page already.
        linkId = " id=\"" + MapLinkId() + "\"";
        out += image.MapHTML;
    }
    AppendBlockStart(out, true, thumbnail->Width);
    const std::string imagePath = SiteImagePath(path);
    if (toPage) {
        // The page is made before the item's caption replaces the image's own, so the image
        // page shows the caption in the file (or the image's name).
        image.AltText = m_altText;
        const std::string pageFile =
            Services().MakeImagePage ? Services().MakeImagePage(image) : std::string();
        out += "<a" + linkId + " class=\"qvlb qvlbPage\" href=\"" + pageFile + "\" rel=\"" +
               imagePath + "\">";
    } else {
        out += "<a" + linkId + " class=\"qvlb qvlbImage\" href=\"" + imagePath + "\">";
    }
    // This image is always inside a link, so the path is always passed and an empty alternative
    // text is always replaced.
    AppendImageTag(out, thumbnail->Src, thumbnail->Width, false, path);
    out += "</a>";
    AppendCaption(out);
    out += "</div>";
    return out;
}

// Only the thumbnails that link to the image or its page open in the lightbox; the dialog
// keeps the setting of a picture shown otherwise, and it opens nothing there.
void CQVUPicture::AddLightBoxScript(CScriptPage& page) {
    const std::string option = Child(m_item, "thumb-option", "None");
    if (Child(m_item, "enable-lightbox", "0") != "1" ||
        (option != "Thumbnail link to image" && option != "Thumbnail link to page"))
        return;
    AddLightBoxes(page, XmlDoc::Attr(m_item, "id"), "spi");
}

// Leaves the div open; the caller closes it after the caption.
void CQVUPicture::AppendBlockStart(std::string& out, bool scaled, int32_t width) const {
    out += "<div" + GetIdAndClass(scaled) + " style=\"" + GetTopMarginStyle() +
           Utility::ClearStyle(m_item) + "width:" + std::to_string(width) + "px;\">";
}

std::string CQVUPicture::GetIdAndClass(bool scaled) const {
    // The image class is joined to the last "spi": "Left" on a scaled picture gives "spi spi-scale
    // spileft", and no class leaves a plain "spi".
    return " id=\"" + XmlDoc::Attr(m_item, "id") + "\" class=\"" +
           (scaled ? "spi spi-scale spi" : "spi spi") +
           CStrings().LowerCase(Child(m_item, "image-class")) + "\"";
}

std::string CQVUPicture::GetTopMarginStyle() const {
    return CStrings().LowerCase(Child(m_item, "top-margin")) == "none" ? "margin-top:0;" : "";
}

// Returns whether a link was opened, and the caller must write the closing tag exactly then. The
// target is written only on a framed site.
bool CQVUPicture::AppendLinkStart(std::string& out) const {
    const std::string url =
        Services().ItemGetURL ? Services().ItemGetURL(m_item, "href") : std::string();
    if (url.empty())
        return false;
    out += "<a";
    const std::string target = Child(m_item, "target");
    if (Services().SiteIsFramed && !target.empty())
        out += XML_Utilities::XML_Attribute(" target", Escape::HtmlAttribute(target));
    out += " href=\"" + Escape::HtmlAttribute(url) + "\">";
    return true;
}

void CQVUPicture::AppendImageTag(std::string& out, const std::string& src, int32_t width,
                                 bool useMap, const std::string& linkedPath) {
    CImageUtility& image = Images();
    std::string alt = m_altText;
    // A link needs a text for readers who do not see the image, so the search goes on: the item's
    // caption, the image's own caption, then the file name. An unlinked image may keep an empty
    // text. This must run before AppendCaption, which overwrites the image's caption.
    if (alt.empty() && !linkedPath.empty()) {
        alt = TextCrLf(m_item, "caption");
        if (alt.empty())
            alt = image.Caption;
        if (alt.empty())
            alt = CStrings().FileBaseName(linkedPath);
    }
    out += "<img" + modQuorvel::HTMLAttribute("alt", alt, true) + " src=\"" + src + "\" width=\"" +
           std::to_string(width) + "\"";
    image.SetTitleText(TextCrLf(m_item, "html-title"));
    if (!image.TitleText().empty())
        out += " title=\"" + image.TitleText() + "\"";
    // Only the full image asks for the map; the areas would not fit a thumbnail.
    if (useMap && !image.MapHTML.empty())
        out += " usemap=\"#" + image.MapName + "\"";
    out += Services().TagClose;
}

// Stores the final caption back in the shared image, so call it once per loaded picture and last:
// a second call would escape the file's caption again.
void CQVUPicture::AppendCaption(std::string& out) {
    CImageUtility& image = Images();
    // The item's own caption is the author's HTML; a caption from the image file is text.
    if (Child(m_item, "use-caption", "0") != "1")
        image.Caption = TextCrLf(m_item, "caption");
    else
        image.Caption = CStrings().HTMLText(image.Caption);
    if (!image.Caption.empty())
        out += "<div class=\"spic\">" + image.Caption + "</div>";
}

std::pair<int32_t, int32_t> CQVUPicture::GetThumbnailBox() const {
    // Here any value but "0" counts as on, unlike the switches that ask for "1". Otherwise each
    // side falls back by itself: a width of 120 without a height gives 120 by the standard height.
    if (Child(m_item, "use-site-thumbnail-size", "0") != "0")
        return {StdThumbWidth(), StdThumbHeight()};
    return {WholeNumber(m_item, "thumb-width", StdThumbWidth()),
            WholeNumber(m_item, "thumb-height", StdThumbHeight())};
}
