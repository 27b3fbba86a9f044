#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"

#include <chrono>
#include <functional>

// "Edit Custom Index": the dialog of the "Custom Index" item. The item's "st" is the index
// type: "0" people by a TMG flag, "1" people last edited since a date or period, "2" the
// events of one person. OK writes the frame's values, the page parts, the index options and
// the group of the chosen type only, so switching the type drops the other types' values.
//
// An item of a type the list does not offer (the events-by-date index, "3") keeps its type
// and its own values while the user edits the rest; choosing another type replaces them.
class CCustomIndexDialogModel : public CItemDialogModel {
public:
    using Today = std::function<std::chrono::year_month_day()>;

    static constexpr const char* TypeChoices = "List based on flag value(s)||"
                                               "List based on Last Edited date||"
                                               "List based on person's events";
    static constexpr const char* IncludeChoices = "Exclude||Include";
    static constexpr const char* SinceTypeChoices =
        "Fixed Date||Number of Days||Number of Weeks||Number of Months";
    static constexpr const char* FixedDate = "Fixed Date";
    static constexpr const char* NoFlagFilter = "<No Flag Filter>";
    // The year list runs from this many years before this year to one year after it.
    static constexpr int32_t YearsBack = 13;
    static constexpr int32_t YearCount = 15;

    // The values of the three index types and the options they share.
    struct IndexState {
        bool Surnames = true;
        bool Icons = true;
        // Type 0: the flag list's entry (0 "<No Flag Filter>", -1 none chosen).
        int32_t FlagIndex = 0;
        // "0" Exclude, "1" Include; another stored text is kept as it was.
        std::string Include = "1";
        std::string FlagValues;
        std::string Group;
        std::string LinkUrl;
        std::string LinkText;
        bool NonPrimary = false;
        bool TargetTop = false;
        // Type 1.
        std::string SinceType = FixedDate;
        std::string Periods = "4";
        std::string MaxEntries = "100";
        int32_t Day = 1;
        int32_t Month = 1;
        // 0 while no year of the list is chosen.
        int32_t Year = 0;
        // Type 2.
        std::string SubjectId;
        bool NameLinks = true;
        bool Exhibits = false;
    };

    // today gives the date the date lists start from (the system's date when empty).
    explicit CCustomIndexDialogModel(const ItemDialogContext& context, Today today = {});

    std::string Caption() const override;
    std::string HelpPage() const override;
    // The title and the file name (also of a content item) and the chosen type's condition:
    // flag values and a flag, max entries and, for a fixed date, a year, or a TMG ID.
    std::string Missing() const override;

    IndexState& Index() { return m_index; }
    const IndexState& Index() const { return m_index; }

    const std::vector<std::string>& TypeList() const { return m_types; }
    // 0 to 2; a stored type the list does not offer gives its number, shown as no entry.
    int32_t IndexType() const { return m_indexType; }
    int32_t TypeListIndex() const;
    void SetIndexType(int32_t index);
    // Which controls the chosen type enables.
    bool SurnamesEnabled() const { return m_indexType == 0; }
    bool IconsEnabled() const { return m_indexType != 2; }
    bool LinkBoxesEnabled() const { return !m_index.Group.empty(); }

    // "<No Flag Filter>" and then the project's flag labels.
    const std::vector<std::string>& FlagList() const { return m_flagLabels; }
    void SetFlagIndex(int32_t index);
    // The chosen flag's allowed values; "" for none or "<No Flag Filter>".
    std::string FlagValueList() const;
    // Typed values are kept in upper case.
    void SetFlagValues(const std::string& typed);
    const std::vector<std::string>& IncludeList() const { return m_includes; }
    // -1 for a stored text that is not "0" or "1".
    int32_t IncludeIndex() const;
    void SetIncludeIndex(int32_t index);

    const std::vector<std::string>& SinceTypeList() const { return m_sinceTypes; }
    bool IsFixedDate() const { return m_index.SinceType == FixedDate; }
    // "Date:", "Days:", "Weeks:" or "Months:".
    std::string PeriodLabel() const;
    const std::vector<std::string>& DayList() const { return m_days; }
    const std::vector<std::string>& YearList() const { return m_years; }
    // The list entries of the chosen date; -1 for none.
    int32_t DayIndex() const { return m_index.Day - 1; }
    int32_t MonthIndex() const { return m_index.Month - 1; }
    int32_t YearIndex() const;
    // Choosing a day, month or year lowers the day to the last of its month.
    void SetDayIndex(int32_t index);
    void SetMonthIndex(int32_t index);
    void SetYearIndex(int32_t index);
    // The chosen date as "mm/dd/yyyy" (always with "/", the form the build reads); "" while
    // no year is chosen.
    std::string SinceText() const;

    // The find-person button: the chosen person's TMG ID goes into the TMG ID box; false when
    // no person was chosen.
    bool FindPerson();

protected:
    bool HasItemClass() const override { return true; }
    bool ProposesFileName() const override { return true; }
    bool HasPageProperties() const override { return true; }
    void SetupMode() override;
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    void LoadFlagGroup(XmlNode item);
    void LoadLastEditedGroup(XmlNode item);
    void LoadEventsGroup(XmlNode item);
    void SaveFlagGroup(XmlNode item) const;
    void SaveLastEditedGroup(XmlNode item) const;
    void CorrectDay();

    std::chrono::year_month_day m_today;
    IndexState m_index;
    int32_t m_indexType = 0;
    // How many flags the project has: the first entries of the flag list after NoFlagFilter.
    int32_t m_projectFlags = 0;
    // The stored type when it is one the list does not offer; -1 otherwise.
    std::vector<std::string> m_types;
    std::vector<std::string> m_includes;
    std::vector<std::string> m_sinceTypes;
    std::vector<std::string> m_flagLabels;
    std::vector<std::string> m_flagValues;
    std::vector<std::string> m_days;
    std::vector<std::string> m_years;
    int32_t m_firstYear = 0;
};
