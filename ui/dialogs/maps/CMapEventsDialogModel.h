#pragma once

#include "ui/dialogs/frame/CFlagFilterLists.h"
#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CTagTypeChoices.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// "Edit Map Events": the dialog of one events entry of a map ("map-item" with "t" "events"):
// which events and places become markers, how the markers and their connecting line look and
// which people pass the flag filter.
class CMapEventsDialogModel : public CItemDialogModel {
public:
    static constexpr const char* NoFlag = CFlagFilterLists::NoFlag;
    static constexpr const char* IncludeChoices = CFlagFilterLists::IncludeChoices;
    static constexpr const char* EventFilterChoices = "All||BMDB Only||Selected";
    static constexpr const char* SelectedFilter = "Selected";
    static constexpr const char* NoSubfield = "<none>";
    static constexpr const char* SubfieldChoices =
        "<none>||L1 - Addressee||L2 - Detail||L3 - City||L4 - County||L5 - State||"
        "L6 - Country||L7 - Postal Code||L8 - Phone||L10 - Temple";
    static constexpr const char* OperatorChoices =
        "Contains||Does Not Contain||Equals||Does Not Equal||Is Empty||Is Not Empty";
    static constexpr const char* StandardIcon = "standard";
    static constexpr std::size_t PlaceFilterRows = 8;

    struct PlaceFilterRow {
        std::string Subfield = NoSubfield;
        std::string Operator = "Equals";
        std::string Value;
    };

    struct EntryState {
        // The marker icon's name; "" while none is chosen.
        std::string Icon;
        bool ShowCoordinates = true;
        bool ShowComment = false;
        bool AddLine = false;
        std::string LineColor = "blue";
        std::string LineWidth = "3";
        // Not shown; written back when not empty.
        std::string SubjectIds;
        // The chosen flag's label (NoFlag for none), include ("0" exclude, "1" include) and
        // the flag values in upper case.
        std::string FlagLabel = NoFlag;
        std::string FlagInclude = "1";
        std::string FlagValues;
        bool PrimaryOnly = false;
        bool ShowLabel = true;
        std::string EventFilter = "All";
        // The ticked tag types, also those the project no longer has.
        std::vector<std::string> EventTypes;
        std::array<PlaceFilterRow, PlaceFilterRows> PlaceFilters;
    };

    explicit CMapEventsDialogModel(const ItemDialogContext& context);

    EntryState& Entry() { return m_entry; }
    const EntryState& Entry() const { return m_entry; }

    // The picture of a marker icon: "mapicon-" + name + ".png" in the program folder's
    // Scripts/MapEditor/mimages.
    std::filesystem::path IconPicture(const std::string& name) const;
    // Takes the chooser's icon name (lower case) when its picture exists; otherwise the entry
    // keeps its icon. True when the icon was taken.
    bool ChooseIcon(const std::string& name);

    // NoFlag followed by the project's flag labels.
    const std::vector<std::string>& FlagList() const { return m_flags.Labels(); }
    bool FlagChosen() const { return CFlagFilterLists::Chosen(m_entry.FlagLabel); }
    // The chosen flag's possible values; "" without a flag.
    std::string FlagValuesHint() const { return m_flags.ValuesOf(m_entry.FlagLabel); }
    const std::vector<std::string>& IncludeList() const { return m_flags.IncludeList(); }
    int32_t IncludeIndex() const { return CFlagFilterLists::IncludeIndex(m_entry.FlagInclude); }
    void SetIncludeIndex(int32_t index) {
        CFlagFilterLists::SetIncludeIndex(m_entry.FlagInclude, index);
    }

    const std::vector<std::string>& EventFilterList() const { return m_eventFilters; }
    const std::vector<std::string>& TagTypeList() const { return m_tagTypes.List(); }
    const std::vector<std::string>& SubfieldList() const { return m_subfields; }
    const std::vector<std::string>& OperatorList() const { return m_operators; }

    bool LineEnabled() const { return m_entry.AddLine; }
    bool TagTypesEnabled() const { return m_entry.EventFilter == SelectedFilter; }
    bool OperatorEnabled(std::size_t row) const;
    bool ValueEnabled(std::size_t row) const;

    bool IsChecked(const std::string& tagType) const;
    void SetChecked(const std::string& tagType, bool checked);
    // Ticks, or clears, every type the list shows.
    void CheckAll(bool checked);
    // The ticked types for the list's tool tip.
    std::string CheckedText() const;

    std::string Caption() const override { return "Edit Map Events"; }
    std::string HelpPage() const override { return "usermap.htm"; }

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    void LoadPlaceFilters(XmlNode item);
    std::vector<std::string> TypesInListOrder() const;

    EntryState m_entry;
    CFlagFilterLists m_flags;
    std::vector<std::string> m_eventFilters;
    CTagTypeChoices m_tagTypes;
    std::vector<std::string> m_subfields;
    std::vector<std::string> m_operators;
};
