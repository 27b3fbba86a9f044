#include "items/CQVUImageGallery.h"

#include "foundation/CStrings.h"
#include "foundation/FileFunctions.h"
#include "foundation/HtmlLinks.h"
#include "foundation/Utility.h"
#include "media/CImageUtility.h"
#include "platform/files/PathResolver.h"
#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Child(XmlNode item, const char* name, const std::string& fallback = {}) {
    return XmlDoc::ChildText(item, name, fallback);
}

// The gallery names a folder below the input folder: a rooted path, a drive or a ".." step
// would let a site file show (and publish) any folder of the computer.
bool StaysInside(const std::string& folder) {
    return FileFunctions::IsRelativeBelow(folder);
}

// The input folder with its links resolved, for telling what lies inside it.
std::vector<fs::path> InputFolderInside(const std::string& inputFolder) {
    return PathResolver().AllowedFolders({fs::path(inputFolder)});
}

// The image files of the folder (not of its sub-folders), by name so that builds repeat; a link
// to a file outside the input folder is none of them.
std::vector<fs::path> GalleryImages(const fs::path& folder, const std::vector<fs::path>& inside) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() &&
            FileFunctions::IsWebImageExtension(entry.path().extension().string()) &&
            (!entry.is_symlink() || PathResolver::LiesInside(entry.path(), inside)))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

CQVUImageGallery::CQVUImageGallery(UserItemServices services)
    : CQVUImageItem(std::move(services)) {}

std::optional<fs::path> CQVUImageGallery::ImageFolder(XmlNode item) const {
    std::string folder = Child(item, "folder");
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (!StaysInside(folder)) {
        Log(2, "Image Gallery folder outside the input folder refused: " + folder);
        return std::nullopt;
    }
    const fs::path path = fs::path(Services().InputFolder) / folder;
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        Log(2, "Image Gallery folder not found: " + path.string());
        return std::nullopt;
    }
    // A link in the input folder may lead anywhere.
    if (!PathResolver::LiesInside(path, InputFolderInside(Services().InputFolder))) {
        Log(2, "Image Gallery folder outside the input folder refused: " + folder);
        return std::nullopt;
    }
    return path;
}

std::string CQVUImageGallery::GetSubPageContent(XmlNode item, CScriptPage& page,
                                                const std::string&) {
    if (!CanWriteImages())
        return {};
    const std::optional<fs::path> folder = ImageFolder(item);
    if (!folder)
        return {};
    const std::string id = XmlDoc::Attr(item, "id");
    const std::string option = Child(item, "thumb-option", "Thumbnail link to page");
    const bool showCaption = Child(item, "show-caption", "0") != "0";
    m_thumbWidth = WholeNumber(item, "thumb-width", StdThumbWidth());
    m_thumbHeight = WholeNumber(item, "thumb-height", StdThumbHeight());
    const int32_t boxWidth = WholeNumber(item, "box-width", std::nullopt);
    const int32_t boxHeight = WholeNumber(item, "box-height", std::nullopt);

    std::string out;
    if (Child(item, "show-title", "0") != "0")
        out += "<h2>" + TextCrLf(item, "title") + "</h2>";
    out += "<div id=\"" + id + "\" style=\"" + Utility::ClearStyle(item) + "\">";
    CImageUtility& image = Images();
    for (const fs::path& file : GalleryImages(*folder, InputFolderInside(Services().InputFolder))) {
        if (!image.Load(file.string(), true, true))
            continue;
        if (!showCaption)
            image.Caption.clear();
        out += Box(item, option, file.string());
    }
    out += "<div class=\"stretch\"></div></div>";
    AddPageStyles(item, page, boxWidth, boxHeight);
    return out;
}

std::string CQVUImageGallery::Box(XmlNode item, const std::string& option,
                                  const std::string& path) {
    const bool toImage = option == "Thumbnail link to image";
    const bool toPage = option == "Thumbnail link to page";
    if (!toImage && !toPage && option != "Thumbnail only")
        return {};
    const std::optional<Thumbnail> thumbnail = MakeThumbnail(path, m_thumbWidth, m_thumbHeight);
    if (!thumbnail)
        return {};
    CImageUtility& image = Images();
    const CStrings strings;
    // A thumbnail that is all its link shows is named by its alt text, caption or file name.
    const std::string alt = !image.AltText.empty() || (!toImage && !toPage) ? image.AltText
                            : !image.Caption.empty()                        ? image.Caption
                                                     : strings.FileBaseName(path);
    const std::string imageTag = "<img" + modQuorvel::HTMLAttribute("alt", alt, true) + " src=\"" +
                                 thumbnail->Src + "\" width=\"" + std::to_string(thumbnail->Width) +
                                 "\" height=\"" + std::to_string(thumbnail->Height) + "\"";
    // The caption comes from the image file: text, never markup.
    const std::string title = modQuorvel::HTMLAttribute("title", image.Caption, true);
    const std::string caption = modQuorvel::ExhibitCaption(Child(item, "show-filename", "0"),
                                                           strings.HTMLText(image.Caption), path);
    const std::string& close = Services().TagClose;
    if (!toImage && !toPage)
        return "<div class=\"egib\"><div>" + imageTag + title + close + "</div>" + caption +
               "</div>";

    std::string map;
    std::string id;
    if (!image.MapHTML.empty()) {
        map = PageImageMap();
        image.MapHTML = map;
        id = modQuorvel::HTMLAttribute("id", MapLinkId(), true);
    }
    const std::string imageLink = SiteImagePath(path);
    std::string out = map + "<div class=\"egib\"><div><a" + id;
    if (toPage) {
        const std::string pageFile =
            Services().MakeImagePage ? Services().MakeImagePage(image) : std::string();
        out += " class=\"qvlb qvlbPage\" href=\"" + pageFile + "\" rel=\"" + imageLink + "\"";
    } else {
        out += " class=\"qvlb qvlbImage\" href=\"" + imageLink + "\"";
    }
    return out + title + ">" + imageTag + close + "</a></div>" + caption + "</div>";
}

void CQVUImageGallery::AddPageStyles(XmlNode item, CScriptPage& page, int32_t boxWidth,
                                     int32_t boxHeight) {
    const std::string id = XmlDoc::Attr(item, "id");
    page.StyleTags += "<style>#" + id + " div.egib { width: " + std::to_string(boxWidth) +
                      "px; height: " + std::to_string(boxHeight) + "px; }</style>\r\n";
    if (Child(item, "thumb-option", "Thumbnail link to page") == "Thumbnail only" ||
        Child(item, "enable-lightbox", "1") == "0")
        return;
    AddLightBoxes(page, id, "egib");
}
