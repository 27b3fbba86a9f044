/*
 * Gives items with pictures their access to the build's image objects, all reached through one
 * stored services object. The thumbnail and image accessors dereference its pointers unchecked, so
 * a caller has to see CanWriteImages return true first, while logging merely does nothing without
 * its callback. The map text and the id of its link are both read from the one shared image
 * object, so they match only while that object still holds the same image.
 */
#include "items/CQVUImageItem.h"

#include "foundation/CStrings.h"
#include "foundation/HtmlLinks.h"
#include "foundation/Utility.h"
#include "media/CImageUtility.h"
#include "media/CQVThumbnail.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "templating/CScriptPage.h"

#include <charconv>
#include <utility>

CQVUImageItem::CQVUImageItem(UserItemServices services) : m_services(std::move(services)) {}

bool CQVUImageItem::CanWriteImages() const {
    return m_services.Images && m_services.Thumbnails;
}

std::optional<CQVUImageItem::Thumbnail>
CQVUImageItem::MakeThumbnail(const std::string& path, int32_t boxWidth, int32_t boxHeight) const {
    CQVThumbnail& thumbnails = *m_services.Thumbnails;
    const std::string file =
        thumbnails.MakeThumbnail(path, thumbnails.NewID(), boxWidth, boxHeight);
    if (file.empty()) {
        Log(1, "Unable to make a thumbnail of the image '" + path + "'");
        return std::nullopt;
    }
    // The size is read from fields of the shared thumbnail maker, so it is copied out at once,
    // together with the file name it belongs to.
    return Thumbnail{std::string(CQVThumbnail::FolderName) + "/" + file, thumbnails.ThumbWidth,
                     thumbnails.ThumbHeight};
}

int32_t CQVUImageItem::StdThumbWidth() const {
    return m_services.Thumbnails->StdThumbWidth;
}

int32_t CQVUImageItem::StdThumbHeight() const {
    return m_services.Thumbnails->StdThumbHeight;
}

std::string CQVUImageItem::SiteImagePath(const std::string& path) const {
    return CStrings().EscapeBlanksAndPercents(Utility::RelativeURL(path, m_services.InputFolder));
}

std::string CQVUImageItem::PageImageMap() const {
    const CImageUtility& image = Images();
    if (image.MapHTML.empty() || !m_services.ImageMap)
        return {};
    return m_services.ImageMap(image.MapHTML, image.MapName);
}

std::string CQVUImageItem::MapLinkId() const {
    std::string name = Images().MapName;
    // Only a leading "map" is swapped: "map12" gives "img12", and a name that starts otherwise, or
    // is empty, comes back unchanged.
    if (name.compare(0, 3, "map") == 0)
        name.replace(0, 3, "img");
    return name;
}

void CQVUImageItem::AddLightBoxes(CScriptPage& page, const std::string& blockId,
                                  const std::string& blockClass) const {
    page.AddLightBoxScript();
    const CQVDFile* site = m_services.Site.get();
    // Without a site definition both tooltips become script strings of empty text, so the call
    // keeps its four arguments.
    auto tip = [site](const char* name) {
        return modQuorvel::ScriptString(site ? site->GetValue(name) : std::string());
    };
    page.AddReadyScript("qv.addLightBoxes(" + modQuorvel::ScriptString(blockId) + "," +
                        modQuorvel::ScriptString(blockClass) + "," +
                        tip("Image Exhibit Strings.Open Image Tooltip") + "," +
                        tip("Image Exhibit Strings.Go to Page Tooltip") + ");");
}

void CQVUImageItem::Log(int32_t level, const std::string& text) const {
    if (m_services.ReportError)
        m_services.ReportError(level, text);
}

int32_t CQVUImageItem::WholeNumber(XmlNode item, const char* child,
                                   std::optional<int32_t> fallback) {
    XmlNode node = item.SelectSingleNode(child);
    if (!node && fallback)
        return *fallback;
    const std::string text = node ? node.Text() : std::string();
    const std::string_view value = CStrings::Trim(text);
    int32_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The parse stops at the first character it cannot use, so the end test is what refuses
    // "12px"; a number too large for 32 bits fails by the error code. A missing child without a
    // fallback arrives here as empty text and raises the same error.
    if (value.empty() || error != std::errc() || end != value.data() + value.size())
        throw QVError(-1, std::string("The ") + child + " \"" + text + "\" is not a whole number",
                      "CQVUImageItem.WholeNumber");
    return number;
}
