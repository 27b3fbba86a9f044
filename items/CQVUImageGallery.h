#pragma once

#include "items/CQVUImageItem.h"

#include <filesystem>
#include <optional>
#include <string>

// The "Image Gallery" user item: a grid of equal boxes on a custom page, one per GIF, JPEG or
// PNG image of a sub-folder of the input folder, each a thumbnail alone or a thumbnail that
// opens the image or its image page (in the lightbox when the item asks for it).
class CQVUImageGallery : public CQVUImageItem {
public:
    static constexpr int32_t GalleryContent = 4;

    explicit CQVUImageGallery(UserItemServices services);

    int32_t ContentType(XmlNode) override { return GalleryContent; }
    std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                  const std::string& enclosureTag) override;

private:
    // The gallery's folder: within the input folder, and existing; none (logged) otherwise.
    std::optional<std::filesystem::path> ImageFolder(XmlNode item) const;
    std::string Box(XmlNode item, const std::string& option, const std::string& path);
    void AddPageStyles(XmlNode item, CScriptPage& page, int32_t boxWidth, int32_t boxHeight);

    int32_t m_thumbWidth = 0;
    int32_t m_thumbHeight = 0;
};
