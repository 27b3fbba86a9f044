#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"

// "Edit List of People Person Field": the dialog of a person-field column ("lop-item" with
// "t" "person-field"): its heading and the field of the person it shows.
class CLoPPersonFieldDialogModel : public CItemDialogModel {
public:
    static constexpr const char* FieldChoices =
        "Name||Given Name||Surname||Gender||Father||Mother||Reference||Birth Date||Birth "
        "Year||Death Date||Death Year||Last Edited";

    explicit CLoPPersonFieldDialogModel(const ItemDialogContext& context);

    std::string& Field() { return m_field; }
    const std::string& Field() const { return m_field; }
    const std::vector<std::string>& FieldList() const { return m_fields; }

    std::string Caption() const override { return "Edit List of People Person Field"; }
    std::string HelpPage() const override { return "userlop.htm"; }
    // Any heading, even of blanks only.
    std::string Missing() const override { return Frame().Title.empty() ? "Enter a heading." : ""; }

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    std::vector<std::string> m_fields;
    std::string m_field;
};
