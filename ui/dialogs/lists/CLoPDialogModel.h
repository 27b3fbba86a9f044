#pragma once

#include "sitedef/XmlDoc.h"
#include "ui/dialogs/frame/CFlagFilterLists.h"
#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CPageSectionChoice.h"
#include "ui/dialogs/frame/CWorkingSubItems.h"
#include "ui/dialogs/frame/modSubItems.h"

// "Edit List of People": the dialog of the list-of-people item with its list of columns (the
// "lop-item" children of "subitems"). Column commands work on a copy of "subitems" that OK
// puts back as the item's last child; Cancel leaves the columns as they were.
class CLoPDialogModel : public CItemDialogModel {
public:
    static constexpr const char* NoFlag = CFlagFilterLists::NoFlag;
    static constexpr const char* IncludeChoices = CFlagFilterLists::IncludeChoices;
    static constexpr const char* SortOrderChoices = "By Name||By ID";
    static constexpr const char* NameFormatChoices = "Given Surname||Surname, Given";
    static constexpr const char* NameOptionChoices = "Full Name||Name (Middle Initials)";
    static constexpr const char* StartDateFormat = "Aaaa d Mmm yyy";
    static constexpr const char* ColumnElement = "lop-item";

    struct ListState {
        bool ShowTitle = true;
        std::string Class;
        // The chosen flag's label (NoFlag for none), include ("0" exclude, "1" include) and
        // the flag values.
        std::string FlagLabel = NoFlag;
        std::string FlagInclude = "1";
        std::string FlagValues;
        std::string SortOrder = "By Name";
        std::string NameFormat = "Surname, Given";
        std::string NameOption = "Name (Middle Initials)";
        std::string DateFormat = StartDateFormat;
    };

    // newColumn makes the sub-item object of a column kind ("t").
    CLoPDialogModel(const ItemDialogContext& context, modSubItems::SubItemMaker newColumn);

    ListState& List() { return m_list; }
    const ListState& List() const { return m_list; }
    CPageSectionChoice& PageSection() { return m_pageSection; }
    const CPageSectionChoice& PageSection() const { return m_pageSection; }
    // The column list: rows, selection and the column commands.
    modSubItems& Columns() { return m_columns; }
    const modSubItems& Columns() const { return m_columns; }

    // NoFlag followed by the project's flag labels.
    const std::vector<std::string>& FlagList() const { return m_flags.Labels(); }
    bool FlagChosen() const { return CFlagFilterLists::Chosen(m_list.FlagLabel); }
    // The chosen flag's list of values (shown under the values box); "" without a flag.
    std::string FlagValuesHint() const { return m_flags.ValuesOf(m_list.FlagLabel); }
    const std::vector<std::string>& IncludeList() const { return m_flags.IncludeList(); }
    int32_t IncludeIndex() const { return CFlagFilterLists::IncludeIndex(m_list.FlagInclude); }
    void SetIncludeIndex(int32_t index) {
        CFlagFilterLists::SetIncludeIndex(m_list.FlagInclude, index);
    }
    const std::vector<std::string>& SortOrderList() const { return m_sortOrders; }
    const std::vector<std::string>& NameFormatList() const { return m_nameFormats; }
    const std::vector<std::string>& NameOptionList() const { return m_nameOptions; }
    const std::vector<std::string>& DateFormatList() const { return m_dateFormats; }

    std::string Caption() const override { return "Edit List of People"; }
    std::string HelpPage() const override { return "userlop.htm"; }
    // Any title, even of blanks only.
    std::string Missing() const override { return Frame().Title.empty() ? "Enter a title." : ""; }

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    ListState m_list;
    CPageSectionChoice m_pageSection;
    CWorkingSubItems m_workingColumns;
    modSubItems m_columns;
    CFlagFilterLists m_flags;
    std::vector<std::string> m_sortOrders;
    std::vector<std::string> m_nameFormats;
    std::vector<std::string> m_nameOptions;
    std::vector<std::string> m_dateFormats;
};
