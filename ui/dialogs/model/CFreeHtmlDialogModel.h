#pragma once

#include "ui/dialogs/model/CItemDialogModel.h"

// The dialogs of the two items that put a block of the author's HTML on a custom page:
// "Edit Heading" (CHeadingDialogModel) and "Edit Text" (CTextDialogModel). Both edit the
// title, the enabled box, the page section, the clearing of floats and the HTML text; the
// heading adds its element's level.
class CFreeHtmlDialogModel : public CItemDialogModel {
public:
    static constexpr const char* PageSectionChoices = "Content||SideBar||Extra";
    static constexpr const char* ClearChoices = "None||Left||Right||Both";
    static constexpr const char* LevelChoices = "h2||h3||h4||h5||h6";

    struct BlockState {
        // The stored text: "0" Content, "1" SideBar, "2" Extra.
        std::string PageSection = "0";
        std::string Level = "h2";
        std::string Clear;
        // Lines end in CR LF.
        std::string Text;
    };

    BlockState& Block() { return m_block; }
    const BlockState& Block() const { return m_block; }

    virtual bool HasLevel() const = 0;
    const std::vector<std::string>& PageSectionList() const { return m_pageSections; }
    const std::vector<std::string>& ClearList() const { return m_clears; }
    // Empty unless the dialog has a level.
    const std::vector<std::string>& LevelList() const { return m_levels; }
    // -1 for a stored text that is not "0", "1" or "2" (it is written back as it was).
    int32_t PageSectionIndex() const;
    void SetPageSectionIndex(int32_t index);

protected:
    CFreeHtmlDialogModel(const ItemDialogContext& context, const std::string& newClear);

    void SetupMode() override;
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    BlockState m_block;
    std::string m_newClear;
    std::vector<std::string> m_pageSections;
    std::vector<std::string> m_clears;
    std::vector<std::string> m_levels;
};
