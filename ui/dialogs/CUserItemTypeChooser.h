#pragma once

#include "ui/model/CQVUserItemTypeInfo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The item types a user can add to an item list ("Person Entry.Sections", "User Items.Items",
// "List of People.Items"), in the order shown, with the row chosen first; the chooser window
// binds its list to it.
class CUserItemTypeChooser {
public:
    // A setting of the site file by "Section.Property" (the page names the fixed links take
    // as their titles).
    using SettingValue = std::function<std::string(const std::string& name)>;

    struct Row {
        std::string Label;
        CQVUserItemTypeInfo Values;
    };

    // Fills the rows for the list key (compared exactly; any other key gives none) and selects
    // the preselected row.
    void AddItems(const std::string& listKey, const SettingValue& setting);

    const std::vector<Row>& Rows() const { return m_rows; }
    int32_t SelectedRow() const { return m_selected; }
    // Copies the row's values into the answer.
    void Select(int32_t row);
    const std::string& HelpPage() const { return m_helpPage; }

    void OK() { m_info.ReturnCode = 1; }
    // Nothing chosen: the type is emptied.
    void Cancel();
    const CQVUserItemTypeInfo& Info() const { return m_info; }

private:
    void Add(const char* label, const char* t, const char* st = "", bool preselected = false);
    void AddFixedLink(const char* label, const std::string& title, const char* url,
                      const char* image);

    std::vector<Row> m_rows;
    int32_t m_selected = -1;
    std::string m_helpPage;
    CQVUserItemTypeInfo m_info;
};
