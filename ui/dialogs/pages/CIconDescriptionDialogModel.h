#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CPageSectionChoice.h"

#include <string>

// "Edit Icon Description": one row of an icon legend, a site graphic or one of the buttons the
// style sheets draw, beside the author's description.
class CIconDescriptionDialogModel : public CItemDialogModel {
public:
    static constexpr const char* ImageType = "Image";
    static constexpr const char* ButtonType = "Button Image";
    static constexpr const char* TypeChoices = "Image||Button Image";
    static constexpr const char* ButtonChoices =
        "Previous||Next||Up||Down||Fast Rewind||Fast Forward||Play||Pause||Left||Right||Stop||"
        "Close||Plus||Minus||Open||Link||List Open||List Close";

    struct IconState {
        // "Image", "Button Image", or a stored text the list does not offer (shown as a button,
        // as the item draws it, and written back as it was).
        std::string Type = ImageType;
        std::string Graphic;
        std::string Button;
        CPageSectionChoice PageSection;
        // Lines end in CR LF.
        std::string Description;
    };

    explicit CIconDescriptionDialogModel(const ItemDialogContext& context);

    IconState& Icon() { return m_icon; }
    const IconState& Icon() const { return m_icon; }

    std::string Caption() const override { return "Edit Icon Description"; }
    std::string HelpPage() const override { return "icondescription.htm"; }
    // A button always; a graphic only once one is named, and not "none", which shows nothing.
    std::string Missing() const override;

    bool IsImage() const { return m_icon.Type == ImageType; }
    const std::vector<std::string>& TypeList() const { return m_types; }
    const std::vector<std::string>& GraphicList() const { return ImageChoices(); }
    const std::vector<std::string>& ButtonList() const { return m_buttons; }

    // The character the site draws for the chosen button; "" for a name it does not draw.
    std::string ButtonGlyph() const;
    // The chosen graphic's file; "" when there is none.
    std::string GraphicPath() const;
    // "Actual Size: WxH", with " (as shown)" when the image fits the box unscaled.
    static std::string SizeCaption(int32_t width, int32_t height, int32_t boxWidth,
                                   int32_t boxHeight);

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    IconState m_icon;
    std::vector<std::string> m_types;
    std::vector<std::string> m_buttons;
};
