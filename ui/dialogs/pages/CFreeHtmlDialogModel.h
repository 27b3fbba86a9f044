#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CPageSectionChoice.h"

// The dialogs of the two items that put a block of the author's HTML on a custom page:
// "Edit Heading" (CHeadingDialogModel) and "Edit Text" (CTextDialogModel). Both edit the
// title, the enabled box, the page section, the clearing of floats and the HTML text; the
// heading adds its element's level.
class CFreeHtmlDialogModel : public CItemDialogModel {
public:
    static constexpr const char* LevelChoices = "h2||h3||h4||h5||h6";

    struct BlockState {
        CPageSectionChoice PageSection;
        std::string Level = "h2";
        std::string Clear;
        // Lines end in CR LF.
        std::string Text;
    };

    BlockState& Block() { return m_block; }
    const BlockState& Block() const { return m_block; }

    virtual bool HasLevel() const = 0;
    // Empty unless the dialog has a level.
    const std::vector<std::string>& LevelList() const { return m_levels; }

protected:
    CFreeHtmlDialogModel(const ItemDialogContext& context, const std::string& newClear);

    void SetupMode() override;
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    BlockState m_block;
    std::string m_newClear;
    std::vector<std::string> m_levels;
};
