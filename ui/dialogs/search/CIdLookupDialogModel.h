#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CPageSectionChoice.h"

// "Edit ID Lookup": the dialog of an "ID Lookup" item (a form on a custom page that leads from
// a person's reference ID to the person's page).
class CIdLookupDialogModel : public CItemDialogModel {
public:
    struct LookupState {
        CPageSectionChoice PageSection;
        std::string Clear = "None";
    };

    explicit CIdLookupDialogModel(const ItemDialogContext& context);

    LookupState& Lookup() { return m_lookup; }
    const LookupState& Lookup() const { return m_lookup; }

    std::string Caption() const override { return "Edit ID Lookup"; }
    std::string HelpPage() const override { return "useridlookup.htm"; }

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    LookupState m_lookup;
};
