#pragma once

#include "items/CQVUItemBase.h"
#include "items/UserItemServices.h"

#include <cstdint>
#include <optional>
#include <string>

class CImageUtility;

// What the picture and the image gallery share: the build's image objects, the thumbnails
// they make, the addresses of their images and the lightbox script of their page.
class CQVUImageItem : public CQVUItemBase {
public:
    explicit CQVUImageItem(UserItemServices services);

protected:
    struct Thumbnail {
        std::string Src; // its address on the page: "gthumbs/" and its file name
        int32_t Width = 0;
        int32_t Height = 0;
    };

    const UserItemServices& Services() const { return m_services; }
    // True during a build, when the image objects are there.
    bool CanWriteImages() const;
    CImageUtility& Images() const { return *m_services.Images; }
    // The thumbnail of the image fitted into the box under a new key of the build; none (with
    // a warning in the build log) when it cannot be made, so that no stale size or name of an
    // earlier thumbnail reaches the page.
    std::optional<Thumbnail> MakeThumbnail(const std::string& path, int32_t boxWidth,
                                           int32_t boxHeight) const;
    int32_t StdThumbWidth() const;
    int32_t StdThumbHeight() const;
    // The image's address in the site: its path below the input folder with "/" (or its bare
    // file name when it lies elsewhere), blanks and percent signs escaped as in every img tag.
    std::string SiteImagePath(const std::string& path) const;
    // The image map made for the page; "" when the image has none.
    std::string PageImageMap() const;
    // The id of the link that pairs with the image map: "img" and the map's digits.
    std::string MapLinkId() const;
    // The image box script once per page and the call that binds the links of one block.
    void AddLightBoxes(CScriptPage& page, const std::string& blockId,
                       const std::string& blockClass) const;
    void Log(int32_t level, const std::string& text) const;

    // A child's whole number: the fallback when the child is missing; an error when it holds
    // anything else than a whole number (also when it is empty).
    static int32_t WholeNumber(XmlNode item, const char* child, std::optional<int32_t> fallback);

private:
    UserItemServices m_services;
};
