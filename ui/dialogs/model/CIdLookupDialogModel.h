#pragma once

#include "ui/dialogs/model/CItemDialogModel.h"

// "Edit ID Lookup": the dialog of an "ID Lookup" item (a form on a custom page that leads from
// a person's reference ID to the person's page).
class CIdLookupDialogModel : public CItemDialogModel {
public:
    static constexpr const char* PageSectionChoices = "Content||SideBar||Extra";
    static constexpr const char* ClearChoices = "None||Left||Right||Both";

    struct LookupState {
        // The stored text: "0" Content, "1" SideBar, "2" Extra.
        std::string PageSection = "0";
        std::string Clear = "None";
    };

    explicit CIdLookupDialogModel(const ItemDialogContext& context);

    LookupState& Lookup() { return m_lookup; }
    const LookupState& Lookup() const { return m_lookup; }

    std::string Caption() const override { return "Edit ID Lookup"; }
    std::string HelpPage() const override { return "useridlookup.htm"; }

    const std::vector<std::string>& PageSectionList() const { return m_pageSections; }
    const std::vector<std::string>& ClearList() const { return m_clears; }
    // -1 for a stored text that is not "0", "1" or "2" (it is written back as it was).
    int32_t PageSectionIndex() const;
    void SetPageSectionIndex(int32_t index);

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    LookupState m_lookup;
    std::vector<std::string> m_pageSections;
    std::vector<std::string> m_clears;
};
