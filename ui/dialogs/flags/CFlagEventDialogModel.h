#pragma once

#include "ui/dialogs/frame/CFlagLabelChoice.h"
#include "ui/dialogs/frame/CItemDialogModel.h"

#include <array>

// "Edit Flag Event": the dialog of a "Flag Event" item, a virtual event that people whose
// custom flag passes a test get in their entries. The two date boxes take dates as users type
// them (CDateParser); what cannot be read is stored as free text.
class CFlagEventDialogModel : public CItemDialogModel {
public:
    static constexpr const char* NoFlag = CFlagLabelChoice::NoFlag;
    static constexpr const char* IncludeChoices = "Exclude||Include||Accept All";
    static constexpr int32_t AcceptAll = 2;
    static constexpr int MaxDateLength = 29;
    enum DateBox { EventDate, SortDate };

    struct FlagEventState {
        // The chosen flag's label; empty for none.
        std::string FlagLabel;
        int32_t FlagInclude = AcceptAll;
        std::string FlagValues;
        std::string Label;
        std::string Role;
        // Lines end in CR LF.
        std::string Memo = "[:FLAG-VALUE:]";
        std::string Sentence = "[M]";
    };

    explicit CFlagEventDialogModel(const ItemDialogContext& context);

    FlagEventState& Event() { return m_event; }
    const FlagEventState& Event() const { return m_event; }

    std::string Caption() const override { return "Edit Flag Event"; }
    std::string HelpPage() const override { return "secflags.htm"; }
    // A flag, its values (unless every value is accepted), the title and the label.
    std::string Missing() const override;

    const std::vector<std::string>& FlagChoices() const { return m_flag.Choices(); }
    const std::vector<std::string>& IncludeList() const { return m_includeChoices; }
    // The flag list entry of the chosen flag (0 for none, -1 when the project lacks it).
    int32_t FlagIndex() const { return m_flag.Index(m_event.FlagLabel); }
    void SetFlagIndex(int32_t index) { m_flag.Choose(index, m_event.FlagLabel); }
    bool FlagChosen() const { return !m_event.FlagLabel.empty(); }
    std::string FlagValuesText() const { return m_flag.ValuesOf(m_event.FlagLabel); }
    void SetFlagValues(const std::string& typed);
    bool IncludeEnabled() const { return FlagChosen(); }
    bool ValuesEnabled() const { return FlagChosen() && m_event.FlagInclude != AcceptAll; }

    // A date box: the text it shows, what the user typed into it, and whether that text is a
    // date that could not be read (shown in bold).
    const std::string& DateText(DateBox box) const { return DateOf(box).Text; }
    void SetDateText(DateBox box, const std::string& typed);
    bool DateIrregular(DateBox box) const;
    // The TMG date value saved for a box.
    const std::string& DateValue(DateBox box) const { return DateOf(box).Value; }

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    struct DateState {
        std::string Text;
        // The stored value stays until the box is edited: the long form shown for it need not
        // read back as the same date.
        std::string Value;
    };
    DateState& DateOf(DateBox box) { return m_dates[static_cast<std::size_t>(box)]; }
    const DateState& DateOf(DateBox box) const { return m_dates[static_cast<std::size_t>(box)]; }
    std::string FormatLong(const std::string& value) const;

    FlagEventState m_event;
    std::array<DateState, 2> m_dates;
    CFlagLabelChoice m_flag;
    std::vector<std::string> m_includeChoices;
};
