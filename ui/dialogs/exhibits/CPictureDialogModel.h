#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CPageSectionChoice.h"
#include "ui/dialogs/frame/CPixelSize.h"

#include <filesystem>

// "Edit Picture": one picture on a custom page, its graphic, texts, placing, thumbnail and
// link. Image files brought in from elsewhere are copied into the input folder, and removed
// again when the dialog is cancelled.
class CPictureDialogModel : public CItemDialogModel {
public:
    static constexpr const char* AlignmentChoices = "Left||Center||Right";
    static constexpr const char* TopMarginChoices = "Standard||None";
    static constexpr const char* ThumbOptionChoices =
        "None||Thumbnail only||Thumbnail link to image||Thumbnail link to page";

    struct PictureState {
        // "" when no graphic is chosen.
        std::string Image;
        CPageSectionChoice PageSection;
        bool UseCaption = false;
        std::string Caption;
        std::string HtmlTitle;
        std::string AltText;
        std::string Alignment = "Left";
        // Stored texts the lists do not offer are written back as they were.
        std::string Clear = "None";
        std::string TopMargin = "Standard";
        std::string ThumbOption = "None";
        bool UseSiteThumbnailSize = true;
        CPixelSize Thumb{"200", "200"};
        bool Lightbox = false;
        std::string Href;
        bool TargetTop = false;
    };

    // What "..." did: the graphic chosen, or the message that refused the file.
    struct ImportResult {
        std::string Graphic;
        std::string Message;
    };

    explicit CPictureDialogModel(const ItemDialogContext& context);
    ~CPictureDialogModel() override;

    PictureState& Picture() { return m_picture; }
    const PictureState& Picture() const { return m_picture; }

    std::string Caption() const override { return "Edit Picture"; }
    std::string HelpPage() const override { return "userpicture.htm"; }
    // A picture shows an image: one must be chosen.
    std::string Missing() const override;

    const std::vector<std::string>& ImageList() const { return m_images; }
    const std::vector<std::string>& AlignmentList() const { return m_alignments; }
    const std::vector<std::string>& TopMarginList() const { return m_topMargins; }
    const std::vector<std::string>& ThumbOptionList() const { return m_thumbOptions; }

    // Enabling rules.
    bool CaptionEnabled() const { return !m_picture.UseCaption; }
    bool SiteSizeEnabled() const { return m_picture.ThumbOption != "None"; }
    bool SizeEnabled() const { return SiteSizeEnabled() && !m_picture.UseSiteThumbnailSize; }
    bool LightboxEnabled() const;
    bool HrefEnabled() const;
    bool TargetEnabled() const { return HrefEnabled() && !m_picture.Href.empty(); }

    // Chooses a graphic: none for "" or "none"; a name the list lacks is added.
    void SelectImage(const std::string& name);
    // The chosen graphic's file; "" when there is none.
    std::string ImagePath() const;
    // With the embedded caption chosen: the caption of the image at path ("" for none).
    void TakeEmbeddedCaption(const std::string& path);
    // "..." with a chosen file: a file below the input folder is chosen by its path there; one
    // from elsewhere is copied into the input folder first (never over another file).
    ImportResult ImportImageFile(const std::filesystem::path& file);
    // Where "..." starts looking; "" when the window gives none.
    std::string InputFolder() const;
    // Removes the files ImportImageFile copied (Cancel); OK keeps them.
    void DiscardImports();

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    PictureState m_picture;
    std::vector<std::string> m_images;
    std::vector<std::string> m_alignments;
    std::vector<std::string> m_topMargins;
    std::vector<std::string> m_thumbOptions;
    std::vector<std::filesystem::path> m_imported;
};
