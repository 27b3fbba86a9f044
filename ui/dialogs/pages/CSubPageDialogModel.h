#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CPageSectionChoice.h"

// "Edit Custom Page": the dialog of a custom page ("SubPage") item. Beside the shared title,
// file name, menu, button image and enabled box it edits the page set, the page section of a
// nested page (where its link goes on the parent page), the main content in a box of its own
// and the other page parts in the page-part list.
class CSubPageDialogModel : public CItemDialogModel {
public:
    static constexpr const char* PageSetChoices =
        "Main Page||Chart Pages||List Pages||User Pages||Custom 1||Custom 2";
    // The custom page writer's page set for an item that names none.
    static constexpr const char* StoredPageSetDefault = "List Pages";
    static constexpr const char* NewPageSet = "User Pages";
    static constexpr const char* MainPageSubType = "Main Page";
    static constexpr const char* MainPageFileName = "index";

    struct PageState {
        std::string PageSet = NewPageSet;
        CPageSectionChoice PageSection;
        // Lines end in CR LF.
        std::string Contents;
    };

    explicit CSubPageDialogModel(const ItemDialogContext& context);

    std::string Caption() const override { return "Edit Custom Page"; }
    std::string HelpPage() const override { return "custompages.htm"; }
    // The title and the file name both hold more than blanks.
    std::string Missing() const override;

    PageState& Page() { return m_page; }
    const PageState& Page() const { return m_page; }
    // The site's main page keeps the file name "index", whatever the item stores.
    bool IsMainPage() const { return ItemSubType() == MainPageSubType; }
    bool FileNameLocked() const { return IsMainPage(); }
    // Only a page inside another page has a section for its link.
    bool ShowsPageSection() const { return Nested(); }

    const std::vector<std::string>& PageSetList() const { return m_pageSets; }
    // The macro types of the text editor for the page-part box: none for the head tags.
    std::string PagePartEditContext() const { return PageProperties().EditContext(true); }

protected:
    bool ProposesFileName() const override { return true; }
    bool HasPageProperties() const override { return true; }
    // "Main Content" has its own box.
    bool PagesHaveMainContent() const override { return false; }
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    PageState m_page;
    std::vector<std::string> m_pageSets;
};
