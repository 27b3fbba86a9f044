#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CPageSectionChoice.h"

// "Edit List Type": the dialog of the List Type item, which chooses the list element, spacing
// class and style of the next run of links on its custom page. The list type is the item's
// title.
class CListTypeDialogModel : public CItemDialogModel {
public:
    static constexpr const char* ListTypeChoices = "Unordered List||Ordered List||Definition List";
    static constexpr const char* SpacingChoices = "Regular Spacing||Extra Spacing";

    struct ListState {
        std::string Spacing = "Regular Spacing";
        // Lines end in CR LF.
        std::string Style;
    };

    explicit CListTypeDialogModel(const ItemDialogContext& context);

    ListState& List() { return m_list; }
    const ListState& List() const { return m_list; }
    CPageSectionChoice& PageSection() { return m_pageSection; }
    const CPageSectionChoice& PageSection() const { return m_pageSection; }
    const std::vector<std::string>& ListTypeList() const { return m_listTypes; }
    const std::vector<std::string>& SpacingList() const { return m_spacings; }

    std::string Caption() const override { return "Edit List Type"; }
    std::string HelpPage() const override { return "userlisttype.htm"; }
    // Every choice has a value: OK is always enabled.
    std::string Missing() const override { return {}; }

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    // The list's own spelling of a stored value it offers in another letter case; other
    // values stay as stored.
    static std::string AsListed(const std::vector<std::string>& choices, const std::string& value);

    ListState m_list;
    CPageSectionChoice m_pageSection;
    std::vector<std::string> m_listTypes;
    std::vector<std::string> m_spacings;
};
