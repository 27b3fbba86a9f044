#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CPageSectionChoice.h"
#include "ui/dialogs/frame/CPixelSize.h"

// "Edit Image Gallery": a grid of thumbnails of the images of one sub-folder of the site's
// input folder, shown in a section of a custom page.
class CImageGalleryDialogModel : public CItemDialogModel {
public:
    static constexpr const char* ThumbOptionChoices =
        "Thumbnail only||Thumbnail link to image||Thumbnail link to page";
    static constexpr const char* ThumbnailOnly = "Thumbnail only";
    static constexpr const char* NoFolder = "<Select Folder>";
    // The input folder's "include" folder holds page parts, never a gallery.
    static constexpr const char* IncludeFolder = "include";

    struct GalleryState {
        bool ShowTitle = false;
        CPageSectionChoice PageSection;
        std::string Folder = NoFolder;
        // Stored texts the lists do not offer are written back as they were.
        std::string Clear = "Both";
        std::string ThumbOption = "Thumbnail link to image";
        bool ShowCaption = true;
        bool ShowFilename = false;
        bool Lightbox = true;
        CPixelSize Box{"100", "150"};
        CPixelSize Thumb{"100", "100"};
    };

    explicit CImageGalleryDialogModel(const ItemDialogContext& context);

    GalleryState& Gallery() { return m_gallery; }
    const GalleryState& Gallery() const { return m_gallery; }

    std::string Caption() const override { return "Edit Image Gallery"; }
    std::string HelpPage() const override { return "userimagegallery.htm"; }
    // A title and a folder.
    std::string Missing() const override;
    // The lightbox only serves thumbnails that link somewhere.
    bool LightboxEnabled() const { return m_gallery.ThumbOption != ThumbnailOnly; }

    const std::vector<std::string>& ThumbOptionList() const { return m_thumbOptions; }
    // NoFolder, then the input folder's sub-folders.
    const std::vector<std::string>& FolderList() const { return m_folders; }

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    static bool Check(XmlNode item, const char* name, bool fallback);

    GalleryState m_gallery;
    std::vector<std::string> m_thumbOptions;
    std::vector<std::string> m_folders;
};
